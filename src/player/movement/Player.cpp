/*
 * Turns the controller's state and the body's velocity into animator parameters, speed lines and
 * audio pitch, and answers the jump key. OnStart finds the controller and rigidbody among the
 * parents and the other partners below the controller; OnFrame does nothing while either of the
 * first two is missing. A frame derives the walk value, runs the dash timer and its re-arm,
 * handles the jump press, then feeds the animators. A dash raises IsDodge on the controller, and
 * StopDodge lowers it 0.7 s later.
 */
#include "player/movement/Player.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpeedLines.h"
#include "player/combat/PlayerAttack.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Sliding.h"

namespace vl {

VL_FIELDS(Player, SpeedDivide, SpeedDivideSideways, DodgeSpeed, CanDodge, RearmDodgeOnLanding, speedpercent)
VL_OPERATIONS(Player, StopDodge)

namespace {

constexpr float kDodgeSeconds = 0.7f;
constexpr float kGroundJumpDrag = 5.0f;
constexpr float kSpeedLinesThreshold = 5.0f;  // m/s along or across the body

// Tests root itself before going down, child by child, so the first match in depth-first order
// wins; null when no name matches.
Entity* FindNamed(Transform& root, std::string_view name) {
    if (root.entity().name() == name) return &root.entity();
    for (Transform* child : root.children())
        if (Entity* found = FindNamed(*child, name)) return found;
    return nullptr;
}

}  // namespace

// HandleJumpButton schedules this by its name as a string, so a rename has to change that call
// too.
void Player::StopDodge() {
    if (RigidbodyFirstPersonController* c = c_.Get()) c->IsDodge = false;
}

void Player::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    rb_ = GetInParent<Rigidbody>();
    if (RigidbodyFirstPersonController* c = c_.Get()) {
        // Copied once, so a later change to ForwardSpeed does not alter the scale of speedpercent.
        Fwdspeed = c->movementSettings.ForwardSpeed;
        slide_ = c->entity().GetInChildren<Sliding>(true);
        speedLines_ = c->entity().GetInChildren<SpeedLines>(true);
        attack_ = rig::Find<PlayerAttack>(*this);
        // The dash shares its sensor with the vitals' parachute; it lives under the player root by name.
        if (Entity* sensor = FindNamed(c->transform(), kParachuteSensorName))
            parachuteObs_ = sensor->Get<DetectObstruction>();
    }
}

// Dereferences c_ and rb_ unchecked; OnFrame has tested both before it calls this.
void Player::HandleJumpButton() {
    RigidbodyFirstPersonController& c = *c_;
    Rigidbody& rb = *rb_;
    const float h = Input::AxisRaw("Horizontal");
    if (c.Grounded()) {
        if (Animator* hands = PlayerAnim.Get()) hands->CrossFade("Handsjump", 0.2f);
        rb.AddForce(Vector3(0.0f, c.movementSettings.JumpForce, 0.0f), ForceMode::Impulse);
        // Starts the controller's 0.2 s AfterJump pulse, during which ScheduledDrag returns 2.
        c.AfterJumpTrue();
        rb.drag = kGroundJumpDrag;
        return;
    }
    // Off the ground a press can only become a dash, which needs both an unused CanDodge and the
    // sensor reporting an obstruction; a missing sensor rules it out.
    if (!CanDodge || !(parachuteObs_ && parachuteObs_->Obstruction)) return;
    const auto dash = [&](const char* state, const Vector3& side) {
        if (Animator* hands = PlayerAnim.Get()) hands->CrossFade(state, 0.1f);
        if (Animator* l = legs.Get()) l->CrossFade(state, 0.05f);
        // Replaces the whole velocity, so earlier fall or run speed is dropped: with DodgeSpeed 30
        // the body leaves at 15 sideways and 1 upward.
        rb.SetVelocity(transform().up() + side * (DodgeSpeed * 0.5f));
    };
    if (h >= 0.7f && DodgeTimer <= 0.0f) dash("DashRight", transform().right());
    if (h <= -0.7f && DodgeTimer <= 0.0f) dash("DashLeft", -transform().right());
    // The timer is set after the two side tests above, which need it still at or below zero. While
    // IsDodge is up, RotateView leaves the velocity unturned and Rolling starts no roll.
    if (DodgeTimer <= 0.0f) {
        DodgeTimer = kDodgeSeconds;
        CanDodge = false;
        dodgeUsed_ = true;
        c.IsDodge = true;
        Schedule("StopDodge", kDodgeSeconds);
    }
}

void Player::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    Rigidbody* rb = rb_.Get();
    if (c == nullptr || rb == nullptr) return;
    const float dt = Time::Delta();
    const Vector3 v = c->relativeMovementUpdate;
    const bool grounded = c->Grounded();

    // The sign carries the direction and the divisor the gait: with the default divisors, 8 m/s
    // forward gives 1, 4 m/s sideways also gives 1, and 4 m/s backwards gives -0.5.
    if (v.z > -0.2f) speed = v.magnitude() / (Mathf::Abs(v.x) > 2.0f ? SpeedDivideSideways : SpeedDivide);
    else speed = -v.magnitude() / SpeedDivide;

    // Runs on below zero without a clamp, which is why the dash tests for zero or less.
    DodgeTimer -= dt;
    // A used dash comes back on landing; nothing else re-arms it.
    if (RearmDodgeOnLanding && dodgeUsed_ && grounded) {
        CanDodge = true;
        dodgeUsed_ = false;
    }

    // IsSliding is not tested here, but the controller reports not grounded while it is set, so a
    // press during a slide takes the dash branch.
    if (Input::KeyDown(KeyCode::kSpace) && !c->IsWallrunning && !c->IsRolling && !c->IsParkour && !c->IsCrouch &&
        !c->IsAttack && !c->IsHit && c->canrotate)
        HandleJumpButton();

    for (const Ref<AudioSource>& source : _AudioSource)
        if (AudioSource* s = source.Get()) s->SetPitch(Time::Scale());

    const Vector3 velocity = rb->velocity();
    // Uses the full velocity, falling included, and has no upper limit: 12 m/s against a forward
    // speed of 8 gives 1.5. The test keeps a zero setting from dividing.
    speedpercent = Fwdspeed != 0.0f ? velocity.magnitude() / Fwdspeed : 0.0f;
    if (SpeedLines* lines = speedLines_.Get()) {
        lines->speed = speedpercent;
        const bool on = Mathf::Abs(v.z) > kSpeedLinesThreshold || Mathf::Abs(v.x) > kSpeedLinesThreshold;
        lines->SetEnabled(on);
        if (on)
            lines->transform().SetRotation(Quaternion::AngleAxis(180.0f, Vector3::up()) * Quaternion::LookRotation(velocity));
    }

    Animator* hands = PlayerAnim.Get();
    Animator* l = legs.Get();
    Sliding* slide = slide_.Get();
    if (hands != nullptr) {
        // In the air the hands' run value heads for zero with a much shorter damping time than on
        // the ground; the legs below keep following the speed.
        if (grounded) hands->SetFloat("Run", speedpercent, 0.1f, dt);
        else hands->SetFloat("Run", 0.0f, 0.02f, dt);
    }
    if (l != nullptr) {
        l->SetFloat("Run", speedpercent, 0.1f, dt);
        l->SetBool("IsJump", !(grounded || c->IsSliding || c->IsWallrunning || c->IsAttack || c->IsClimbing ||
                               c->IsLaddering));
        const bool crouching = slide != nullptr && slide->isCrouch;
        l->SetBool("IsCrouch", crouching && !grounded && !c->IsParkour && !c->IsWallrunning && !c->IsRolling);
    }
    if (hands != nullptr) {
        // Read back from the animator instead of using speedpercent, so both switches follow the
        // damped value that drives the blend.
        const float run = hands->GetFloat("Run");
        hands->SetBool("Sprint", run > 0.9f);
        hands->SetBool("isRun", run > 0.2f);
    }
    if (l != nullptr) {
        const float mouseX = Input::Axis("Mouse X");
        // Turning on the spot needs a relative speed under 1 m/s, mouse movement, ground contact
        // and a closed ability choice.
        if (v.sqrMagnitude() < 1.0f && mouseX != 0.0f && grounded && !(attack_ && attack_->isChoosingAbility)) {
            l->SetFloat("Turn", mouseX, 0.1f, dt);
            l->SetBool("IsTurn", true);
        } else {
            l->SetBool("IsTurn", false);
            l->SetFloat("Turn", 0.0f, 0.1f, dt);
        }
        l->SetFloat("Vertical", v.magnitude() > 1.0f ? speed : 0.0f, 0.1f, dt);
    }
}

}  // namespace vl
