/*
 * Adds a force to the player's body on trigger stays while space is held.
 */
#include "player/movement/Jumpboost.h"

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace vl {

VL_FIELDS(Jumpboost, JumpBoost, FrontBoost)

void Jumpboost::OnTriggerStay(Collider& other) {
    if (!other.entity().CompareTag("Player") || !Input::Key(KeyCode::kSpace)) return;
    // The force is in the body's own axes, so the forward push follows the player's facing.
    if (Rigidbody* rb = other.attachedRigidbody()) rb->AddRelativeForce(Vector3(0.0f, JumpBoost, FrontBoost));
}

}  // namespace vl
