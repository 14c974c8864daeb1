/*
 * The trigger callback only notes the body in pending_, and the physics step uses it up. Since
 * pending_ holds one body, several entries before the same step make a single respawn.
 */
#include "flow/LevelRespawn.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace vl {

VL_FIELDS(LevelRespawn, respawnPoint, respawns)

void LevelRespawn::OnTriggerEnter(Collider& other) {
    if (!other.entity().CompareTag("Player")) return;
    // Moved at the next step, not inside the world's own callback.
    if (Rigidbody* body = other.entity().GetInParent<Rigidbody>()) pending_ = *body;
}

void LevelRespawn::OnPhysicsStep() {
    if (!pending_) return;
    Rigidbody& body = *pending_;
    pending_ = {};
    body.entity().transform().SetPosition(respawnPoint);
    // Without these two resets the body would keep its falling speed and spin at the new place.
    body.SetVelocity(Vector3::zero());
    body.SetAngularVelocity(Vector3::zero());
    ++respawns;
}

}  // namespace vl
