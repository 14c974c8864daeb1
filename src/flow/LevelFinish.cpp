/*
 * Sets a flag, never cleared here, when a collider tagged "Player" enters the trigger.
 */
#include "flow/LevelFinish.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace vl {

void LevelFinish::OnTriggerEnter(Collider& other) {
    if (other.entity().CompareTag("Player")) playerEntered_ = true;
}

}  // namespace vl
