/*
 * Keeps the controller, animator and body found among its parents at the first tick, and switches
 * them when the named hooks are called.
 */
#include "player/combat/Referemce.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(Referemce, Fpscontroller, playeranim, rb)
VL_OPERATIONS(Referemce, afterdisarmplayer, die)

Referemce::~Referemce() = default;

void Referemce::OnStart() {
    Fpscontroller = GetInParent<RigidbodyFirstPersonController>();
    playeranim = GetInParent<Animator>();
    rb = GetInParent<Rigidbody>();
}

void Referemce::afterdisarmplayer() {
    if (RigidbodyFirstPersonController* c = Fpscontroller.Get()) c->canrotate = true;
    // Hands the body back to the physics simulation, so forces and velocities move it again.
    if (Rigidbody* body = rb.Get()) body->isKinematic = false;
}

void Referemce::die() {
    if (Animator* a = playeranim.Get()) a->SetEnabled(false);
}

}  // namespace vl
