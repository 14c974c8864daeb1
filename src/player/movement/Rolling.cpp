/*
 * Starts landing rolls and drives the body while a roll or hard landing plays. Roll sets off the
 * animations and raises RollReal for 0.7 s; OnFrame then reads the arms' current animator state,
 * sets the velocity to match and publishes IsRolling. After that it judges new ground contact by
 * fall speed and starts a roll, a camera shake or nothing.
 */
#include "player/movement/Rolling.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraShake.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(Rolling, RollReal, once)
VL_OPERATIONS(Rolling, RollForSeconds, StopRoll, RollBackwards)

void Rolling::OnCreate() {
    c_ = Get<RigidbodyFirstPersonController>();
    rb_ = Get<Rigidbody>();
    secondary_ = rig::Find<SecondaryWeapons>(*this);
}

// The weapons may be added after the root's creation tick.
void Rolling::OnStart() {
    if (!secondary_) secondary_ = rig::Find<SecondaryWeapons>(*this);
}

// While RollReal is up, OnFrame starts no further roll or landing shake.
void Rolling::RollForSeconds(float time) {
    RollReal = true;
    Schedule("StopRoll", time);
}

void Rolling::StopRoll() { RollReal = false; }

// OnFrame recognises a roll by the arms' state name, so armsState has to be one of the names it
// tests. The legs share one state for both directions.
void Rolling::Roll(const char* armsState) {
    if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(4.0f, 3.0f, 0.1f, 0.4f);
    if (Animator* a = anim.Get()) a->CrossFade(armsState, 0.02f);
    if (Animator* l = legs.Get()) l->CrossFade("RollLeg", 0.1f);
    RollForSeconds(0.7f);
}

void Rolling::RollBackwards() { Roll("RollBackWards"); }

void Rolling::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    Rigidbody* rb = rb_.Get();
    const Animator* arms = anim.Get();
    if (c == nullptr || rb == nullptr || arms == nullptr) return;
    // Movement follows the animator state instead of RollReal, so it lasts as long as the state is
    // current, whoever started it.
    const AnimatorStateInfo state = arms->GetCurrentStateInfo(0);
    const bool forwardRoll = state.IsName("Roll");
    const bool backwardRoll = state.IsName("RollBackWards");
    const bool hardLand = state.IsName("HardLand");
    const Vector3 forward = transform().forward();
    const Vector3 up = transform().up();
    if (forwardRoll) rb->SetVelocity(forward * 4.0f - up * 3.0f);
    if (backwardRoll) rb->SetVelocity(-up * 3.0f - forward * 2.0f);
    // Holds the body to a slow sink, locks looking and moving, and levels the body to its yaw.
    if (hardLand) {
        rb->SetVelocity(-up * 2.0f);
        c->canrotate = false;
        c->CanMove = false;
        c->CamGoBack(5.0f);
        transform().SetRotation(Quaternion::Euler(0.0f, transform().eulerAngles().y, 0.0f));
        once = true;
    }
    // once remembers that a hard landing took the locks, so they are released a single time when
    // it ends and not in every other frame, where other parts may hold them.
    if (!hardLand && once) {
        rb->isKinematic = false;
        c->canrotate = true;
        c->CanMove = true;
        once = false;
    }
    c->IsRolling = forwardRoll || backwardRoll || hardLand;

    // The foot sensor reaches only a little below the feet and reports a physics step after it is
    // entered, so a fast fall has already been stopped by the floor when it first reports: the first
    // frame of contact is judged by the motion of the last frame before it.
    Vector3 motion = c->relativeMovementUpdate;
    const bool feetDown = c->DetectGroundSlide && c->DetectGroundSlide->Obstruction;
    // If the last frame before contact had y at -14 and this one reads -1, the -14 is used, along
    // with that frame's forward speed.
    if (feetDown && !feetDownBefore_ && airborneMotion_.y < motion.y) motion = airborneMotion_;
    feetDownBefore_ = feetDown;
    // Stored before the early returns below, so contact and motion stay current through attacks,
    // dodges and rolls.
    airborneMotion_ = c->relativeMovementUpdate;
    if (c->IsAttack || c->IsDodge || (secondary_ && secondary_->IsAction)) return;
    if (RollReal) return;
    const float vertical = motion.y;
    const float forwardSpeed = motion.z;
    if (!feetDown || c->IsParkour) return;
    // The sign of the forward speed picks the roll; at exactly zero none starts.
    if (vertical < kRollSpeed) {
        if (forwardSpeed > 0.0f) Roll("Roll");
        else if (forwardSpeed < 0.0f) Roll("RollBackWards");
    }
    // Both limits are strict. Strength comes from the 0.1 s velocity sample, so a sampled y of -10
    // passes -2.
    if (vertical > kRollSpeed && vertical < kLandShakeSpeed) {
        if (CameraShaker* s = rig::Shaker(*this, shaker_))
            s->ShakeOnce(c->relativeMovement.y / 5.0f, 2.0f, 0.1f, 0.5f);
    }
}

}  // namespace vl
