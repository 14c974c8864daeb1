/*
 * Turns contact with the sphere trigger into a push on ragdoll limbs. Creation reads the trigger's
 * radius once, and each physics step a limb stays inside then adds an explosion force and a spin
 * to its body.
 */
#include "player/combat/ExplosionKnoackback.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vl {

VL_FIELDS(ExplosionKnoackback, explosionForce, upforce, torque, extraradius, r)

namespace {

constexpr float kForceScale = 100.0f;  // the tuning values are in hundreds

}  // namespace

ExplosionKnoackback::~ExplosionKnoackback() = default;

void ExplosionKnoackback::OnCreate() {
    const SphereCollider* sphere = Get<SphereCollider>();
    if (sphere == nullptr) {
        Log::Warn("Explosion: " + Log::Quote(name()) + " has no sphere trigger; it pushes nothing");
        return;
    }
    // Read once, so a radius changed on the collider afterwards does not alter the push.
    r = sphere->radius;
}

void ExplosionKnoackback::OnTriggerStay(Collider& other) {
    // Only limbs are pushed: never a dropped gun ("EnemyGun") nor the player ("Player").
    if (other.entity().tag() != "RagdollColliders") return;
    Rigidbody* body = other.attachedRigidbody();
    if (body == nullptr) return;
    const float step = Time::FixedDelta();
    // With a 0.02 s step the defaults give 4 × 100 × 0.02 = 8 of force and 10 × 100 × 0.02 = 20 of
    // lift.
    body->AddExplosionForce(explosionForce * kForceScale * step, transform().position(), r + extraradius,
                            upforce * kForceScale * step, ForceMode::Force);
    body->AddTorque({0.0f, torque, 0.0f});
}

}  // namespace vl
