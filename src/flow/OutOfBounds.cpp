#include "flow/OutOfBounds.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "player/combat/NewPlayer.h"

namespace vl {

void OutOfBounds::OnTriggerEnter(Collider& other) {
    if (!other.entity().CompareTag("Player")) return;
    // A player without vitals yet (the movement-only rig) is not hurt.
    if (NewPlayer* vitals = other.entity().GetInChildren<NewPlayer>(true)) vitals->Health -= kDamage;
}

}  // namespace vl
