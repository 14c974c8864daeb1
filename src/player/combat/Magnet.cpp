/*
 * Looks up the player's body once, then applies an inward explosion force to it on every physics
 * step.
 */
#include "player/combat/Magnet.h"

#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace vl {

VL_FIELDS(Magnet, m_Position, m_Radius, m_Force, rb)

Magnet::~Magnet() = default;

void Magnet::OnStart() {
    if (const Entity* player = Scene::FindWithTag("Player")) rb = player->Get<Rigidbody>();
}

// The offset is added in world axes, so turning the object does not swing the point around.
void Magnet::OnPhysicsStep() {
    // A negative explosion force pulls towards its centre.
    if (Rigidbody* body = rb.Get())
        body->AddExplosionForce(-m_Force, transform().position() + m_Position, m_Radius, 0.0f, ForceMode::Force);
}

}  // namespace vl
