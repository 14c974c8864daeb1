/*
 * Drives crouching, sliding and the pose of the legs from one per-frame pass. OnFrame first
 * settles the speed factors and standing height from last frame's crouch state, then starts or
 * ends a slide, then decides the crouch from key, cover and roll, and last moves and turns the
 * legs. The interpolation factor t is zeroed wherever the body is lowered, so standing up restarts
 * from the crouched height.
 */
#include "player/movement/Sliding.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraShake.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/TopRotate.h"
#include "player/movement/Wallrun.h"

namespace vl {

VL_FIELDS(Sliding, crouchHeight, AirCrouchUpForce, newpos, isslide, isCrouch, covered)

namespace {

constexpr float kSlideStartSpeed = 8.0f;  // forward speed above which the crouch key slides, m/s
// Lower than the start speed, so a slide begun above 8 m/s lasts until below 4 instead of
// flickering on and off.
constexpr float kSlideEndSpeed = 4.0f;
constexpr float kSlidePush = 2000.0f;     // N along the legs' forward
constexpr float kSlideJumpWindow = 0.3f;  // s before a slide jump is allowed
constexpr float kSlideJumpForward = 10.0f;
constexpr float kSlideJumpUp = 15.0f;
constexpr float kParentRestHeight = 0.6f;
constexpr float kParentCrouchLift = 0.5f;
constexpr float kMaxLegsYaw = 80.0f;

bool Reports(const Ref<DetectObstruction>& sensor) { return sensor && sensor->Obstruction; }

Quaternion YawOf(const Vector3& v) {
    return Quaternion::Euler(0.0f, Quaternion::LookRotation(Vector3(v.x, 0.0f, v.z)).eulerAngles().y, 0.0f);
}

}  // namespace

// For a pure yaw, y / w is the tangent of half the angle, which is clamped and written back. A yaw
// of 100 degrees gives 1.19, is cut to 80 and returns as tan 40, about 0.84. w must not be zero on
// entry, and it leaves as 1, so the result is generally not unit length.
Quaternion Sliding::ClampRotationAroundXAxis(Quaternion q) {
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angleY = 2.0f * Mathf::Rad2Deg * std::atan(q.y);
    angleY = Mathf::Clamp(angleY, -kMaxLegsYaw, kMaxLegsYaw);
    q.y = std::tan(0.5f * Mathf::Deg2Rad * angleY);
    return q;
}

void Sliding::OnStart() {
    newpos = Vector3(0.0f, -1.4f, -0.9f);
    if (Entity* top = rig::FindTagged(*this, "Toprotate")) top_ = top->Get<TopRotate>();
    wallrun_ = GetInParent<Wallrun>();
    c_ = GetInParent<RigidbodyFirstPersonController>();
    capsule_ = GetInParent<CapsuleCollider>();
    rb_ = GetInParent<Rigidbody>();
    legs = GetInChildren<Animator>(true);
    if (RigidbodyFirstPersonController* c = c_.Get()) {
        currentfwdspeed = c->movementSettings.ForwardSpeed;
        currentstrafespeed = c->movementSettings.StrafeSpeed;
        currentbckspeed = c->movementSettings.BackwardSpeed;
    }
    t = 1.0f;
    defaultpos = transform().localPosition();
}

// Writes both copies of the flag together. c_ is not checked here: OnFrame, the caller, has
// already returned if it is null.
void Sliding::SetCrouch(bool value) {
    isCrouch = value;
    c_->IsCrouch = value;
}

void Sliding::SetCapsuleHeight(float height) {
    // The centre drops with the height so the feet stay on the floor instead of the body falling
    // onto it: a crouch under a bar is low at once, and the foot sensors keep their ground.
    if (CapsuleCollider* capsule = capsule_.Get()) {
        capsule->height = height;
        capsule->center.y = (height - kStandingHeight) * 0.5f;
    }
}

void Sliding::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    Rigidbody* rb = rb_.Get();
    if (c == nullptr || rb == nullptr) return;
    const float dt = Time::Delta();
    const bool grounded = c->Grounded();
    const float fwd = c->relativeMovementUpdate.z;
    MovementSettings& speeds = c->movementSettings;

    // The sensor counts only while crouched, so a low ceiling cannot force a standing player down.
    covered = Reports(TopDetect) && isCrouch;

    // once_crouch lets the halving happen once per crouch; repeated each frame, 8 would become 4,
    // then 2. Leaving the ground does not undo it, as the restore below does not test grounded.
    if (isCrouch && !once_crouch && !isslide && grounded && !c->IsParkour && !c->IsWallrunning && !c->IsRolling) {
        if (Animator* l = legs.Get()) l->SetBool("IsJump", false);
        currentfwdspeed = speeds.ForwardSpeed;
        currentstrafespeed = speeds.StrafeSpeed;
        currentbckspeed = speeds.BackwardSpeed;
        speeds.ForwardSpeed *= 0.5f;
        speeds.StrafeSpeed *= 0.5f;
        speeds.BackwardSpeed *= 0.5f;
        once_crouch = true;
    }
    if (once_crouch &&
        (!isCrouch || isslide || c->IsParkour || c->IsWallrunning || c->IsRolling)) {
        speeds.ForwardSpeed = currentfwdspeed;
        speeds.StrafeSpeed = currentstrafespeed;
        speeds.BackwardSpeed = currentbckspeed;
        once_crouch = false;
    }

    if (!c->IsWallrunning && !isslide && !isCrouch && !c->IsRolling && !c->IsParkour) {
        t += 5.0f * dt;
        SetCapsuleHeight(Mathf::Lerp(crouchHeight, kStandingHeight, t));
    }

    if (Entity* parent = parentOBJ.Get()) {
        Transform& p = parent->transform();
        p.SetLocalPosition(Vector3(0.0f, kParentRestHeight + kParentCrouchLift * Mathf::Clamp01(t2), 0.0f));
        t2 = Mathf::Clamp01(t2 + dt * (isCrouch && grounded ? 5.0f : -5.0f));
        // The height was just set afresh from t2, so this pull does not build up: at full lift and
        // a 0.02 s frame it takes 14% off the 0.5 m, giving 1.03.
        if (!isCrouch || grounded)
            p.SetLocalPosition(Vector3::Lerp(p.localPosition(), Vector3(0.0f, kParentRestHeight, 0.0f),
                                             Mathf::Clamp01(7.0f * dt)));
        else
            rb->AddForce(Vector3(0.0f, AirCrouchUpForce * dt, 0.0f));
    }

    if (Animator* a = camAnims.Get()) a->SetBool("IsCrouch", isCrouch);

    const bool crouchHeld = Input::Key(KeyCode::kC);
    const bool jumpPressed = Input::KeyDown(KeyCode::kSpace);
    // Runs again on each frame the conditions hold, repeating the push and rearming the jump
    // timer, so the 0.3 s count from the last such frame.
    if (crouchHeld && fwd > kSlideStartSpeed && grounded && !c->afterwallrun) {
        slideJumptimer = kSlideJumpWindow;
        isslide = true;
        c->IsSliding = true;
        rb->AddForce(transform().forward() * kSlidePush);
        t = 0.0f;
        SetCapsuleHeight(1.0f);
        if (Animator* l = legs.Get()) l->SetBool("IsSliding", true);
        if (Animator* a = anim.Get()) a->SetBool("Slide", true);
        once = false;
    }

    slideJumptimer -= dt;

    const bool slideKick = legs && legs->GetCurrentStateInfo(0).IsName("SlideKick");
    // once is cleared when a slide starts and set here, so the ending runs one time. A SlideKick
    // may drop below 4 m/s without ending the slide.
    if (!once && ((fwd < kSlideEndSpeed && !slideKick) || jumpPressed || !Reports(c->DetectGroundSlide) ||
                  Reports(stopslide) || c->IsAttack)) {
        t = 0.0f;
        if (TopRotate* top = top_.Get()) top->isrotate = false;
        if (Animator* l = legs.Get()) l->SetBool("IsSliding", false);
        if (Animator* a = anim.Get()) a->SetBool("Slide", false);
        c->AfterWallrun();
        isslide = false;
        c->IsSliding = false;
        once = true;
        if (Wallrun* w = wallrun_.Get()) w->canWallrun = false;
        // Under cover this is undone further down, where covered, read at the top of the frame,
        // sets the crouch again.
        if (isCrouch) SetCrouch(false);
        if (jumpPressed && !covered && slideJumptimer < 0.0f) {
            SetCrouch(false);
            rb->SetVelocity(c->transform().forward() * kSlideJumpForward + c->transform().up() * kSlideJumpUp);
            c->AfterWallrun();
        }
    }

    if (covered) {
        SetCrouch(true);
        t = 0.0f;
        SetCapsuleHeight(crouchHeight);
    }
    if (c->IsRolling || isCrouch || c->IsParkour) {
        t = 0.0f;
        SetCapsuleHeight(crouchHeight);
    }

    if (crouchHeld && !c->IsRolling && !c->IsParkour) {
        SetCrouch(true);
        CrouchInput = true;
    }

    bool uncrouched = false;
    // Does nothing under cover or in a slide. After the key is released CrouchInput stays false,
    // so the attempt repeats each frame and the player rises once the cover is gone.
    const auto uncrouch = [&] {
        if (!covered && !isslide) {
            SetCrouch(false);
            uncrouched = true;
        }
    };
    if (Input::KeyUp(KeyCode::kC)) {
        CrouchInput = false;
        uncrouch();
    } else if (!CrouchInput) {
        uncrouch();
    }
    // A roll drops the crouch flag even under cover and with the key held; an attack does so only
    // in the open.
    if (!uncrouched && (c->IsRolling || (c->IsAttack && !covered))) SetCrouch(false);

    if (isslide) {
        if (Input::ButtonDown("Fire1")) c->IsSliding = false;
        if (CameraShaker* shaker = rig::Shaker(*this, shaker_)) shaker->ShakeOnce(0.5f, 2.0f, 0.1f, 0.3f);
    }

    const bool freeSlide = isslide && !c->IsRolling && !c->IsParkour && !c->IsAttack && Reports(c->DetectGroundSlide);
    // Full offset takes a third of a second at 3 per second, the way back 0.1 s.
    const float rate = freeSlide && !Reports(slopedetect) ? 3.0f : -10.0f;
    tpos = Mathf::Clamp01(tpos + rate * dt);
    Transform& self = transform();
    self.SetLocalPosition(Vector3::Lerp(defaultpos, newpos, tpos));

    const Vector3 velocity = rb->velocity();
    if (freeSlide) {
        const Vector3 e = Quaternion::LookRotation(velocity).eulerAngles();
        self.SetRotation(Quaternion::Lerp(self.rotation(), Quaternion::Euler(e.x, e.y, 0.0f), dt * 10.0f));
    } else if (isslide && c->IsAttack) {
        self.SetLocalRotation(Quaternion::identity());
    }

    const bool idleWalk = legs && legs->GetCurrentStateInfo(0).IsName("Idle/Walk");
    if (grounded && !isslide && !c->IsRolling && idleWalk && c->relativeMovementUpdate.magnitude() > 1.0f) {
        // Walking backwards the velocity is reversed, so the legs keep facing ahead; a pure
        // sideways step asks for about 90 degrees from the body and the clamp holds it at 80.
        const Vector3 heading = fwd >= -0.5f ? velocity : -velocity;
        self.SetRotation(Quaternion::Lerp(self.rotation(), YawOf(heading), dt * 10.0f));
        self.SetLocalRotation(ClampRotationAroundXAxis(self.localRotation()));
        return;
    }
    if (isslide && !c->IsAttack) return;
    self.SetLocalRotation(Quaternion::Lerp(self.localRotation(), Quaternion::identity(), dt * 10.0f));
}

}  // namespace vl
