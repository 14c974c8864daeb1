/*
 * Converts input and state flags into a push on the rigidbody, a running speed multiplier and view
 * rotation. OnFrame refreshes the grounded state and local velocity first, updates the multiplier
 * from them, and leaves the result in push_; OnPhysicsStep applies that push scaled by the step
 * length. OnAfterFrame then turns body and camera, carrying the ground velocity round with the
 * view. Timers started in OnStart keep slower samples of velocity and displacement, and short
 * pulses mark a recent jump or wall run.
 */
#include "player/movement/RigidbodyFirstPersonController.h"


#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "player/movement/DetectObstruction.h"

namespace vl {

// LastPos, UpdatePos, Repeat, AfterJumpFalse and StopAfterWallrun are scheduled by name as
// strings, so renaming one means changing its Schedule, ScheduleRepeating or Cancel calls as well.
VL_FIELDS(RigidbodyFirstPersonController, speednormal, accelerationSpeed, AirmovementSpeed, SlideSideSpeed,
          rotateslowdown_Multiplier, inAirSlowDown_Multiplier, speedmultiplier, rotatecamonly, CanPunch, UsingGun,
          OnMobile, relativeMovementUpdate, relativeMovement, relativeTransform, canrotate, CanMove, IsSliding,
          IsCrouch, IsWallrunning, IsRolling, IsParkour, IsVaulting, IsClimbing, IsLaddering, IsMonkeyBarring,
          IsZiplining, Afterparkour, AfterJump, afterwallrun, IsHit, IsAttack, IsAction, IsDodge, IsShield, IsStim,
          IsBlink, IsCrash, IsGrapple)
VL_OPERATIONS(RigidbodyFirstPersonController, AfterJumpTrue, AfterJumpFalse, AfterWallrun, StopAfterWallrun,
              CamGoBack, Repeat, LastPos, UpdatePos, RotateView, RotateOveride, RotateOverideCamOnly)

namespace {

constexpr float kPulseSeconds = 0.2f;      // AfterJump and afterwallrun pulses
constexpr float kSamplePeriod = 0.1f;      // velocity and displacement samplers
constexpr float kDisplacementWindow = 0.05f;
constexpr float kSmallestFloat = Mathf::Epsilon;

}  // namespace

// Reads as zero while there is no body, which includes the time before OnStart fetches it.
Vector3 RigidbodyFirstPersonController::Velocity() const {
    Rigidbody* rb = m_RigidBody.Get();
    return rb != nullptr ? rb->velocity() : Vector3::zero();
}

Rigidbody* RigidbodyFirstPersonController::body() const { return m_RigidBody.Get(); }

Transform* RigidbodyFirstPersonController::cameraTransform() const {
    Entity* camera = cam.Get();
    return camera != nullptr ? &camera->transform() : nullptr;
}

void RigidbodyFirstPersonController::OnCreate() {
    mouseLook.XSensitivity = Prefs::GetFloat("SensX", 0.0f);
    mouseLook.YSensitivity = Prefs::GetFloat("SensY", 0.0f);
}

void RigidbodyFirstPersonController::OnStart() {
    m_RigidBody = Get<Rigidbody>();
    if (Transform* camera = cameraTransform()) mouseLook.Init(transform(), *camera);
    // Both samplers run once at once, because their timers first fire 0.1 s later.
    LastPos();
    Repeat();
    ScheduleRepeating("LastPos", kSamplePeriod, kSamplePeriod);
    ScheduleRepeating("Repeat", kSamplePeriod, kSamplePeriod);
}

void RigidbodyFirstPersonController::Repeat() {
    relativeMovement = transform().InverseTransformDirection(Velocity());
}

// Takes the start point and lets UpdatePos measure from it 0.05 s later, before the next 0.1 s
// sample replaces it. At a steady 6 m/s relativeTransform becomes 0.3 m long.
void RigidbodyFirstPersonController::LastPos() {
    lastpos = transform().position();
    Schedule("UpdatePos", kDisplacementWindow);
}

void RigidbodyFirstPersonController::UpdatePos() { relativeTransform = transform().position() - lastpos; }

void RigidbodyFirstPersonController::AfterJumpTrue() {
    AfterJump = true;
    // Cancelling first restarts the pulse: a second jump 0.15 s after the first holds the flag
    // until 0.35 s, where the old timer would have cleared it at 0.2 s.
    Cancel("AfterJumpFalse");
    Schedule("AfterJumpFalse", kPulseSeconds);
}

void RigidbodyFirstPersonController::AfterJumpFalse() { AfterJump = false; }

void RigidbodyFirstPersonController::AfterWallrun() {
    afterwallrun = true;
    Cancel("StopAfterWallrun");
    Schedule("StopAfterWallrun", kPulseSeconds);
}

void RigidbodyFirstPersonController::StopAfterWallrun() { afterwallrun = false; }

void RigidbodyFirstPersonController::CamGoBack(float speed) {
    if (Transform* camera = cameraTransform()) mouseLook.CamGoBack(transform(), *camera, speed);
}

// Later tests override earlier ones, so their order is the priority. Blinking on a wall gives 3,
// yet a jump press in the same frame still gives 2, because the jump test comes last.
float RigidbodyFirstPersonController::ScheduledDrag(bool jumpPressed) const {
    const bool grounded = Grounded();
    float drag = grounded ? 5.0f : 0.5f;
    if (IsWallrunning) drag = 0.3f;
    if (IsBlink) drag = 5.0f;
    if (IsBlink && IsWallrunning) drag = 3.0f;
    if (IsCrouch && !grounded && !AfterJump) drag = 0.3f;
    if (IsSliding && !AfterJump) drag = 0.7f;
    if (AfterJump || jumpPressed) drag = 2.0f;
    return drag;
}

void RigidbodyFirstPersonController::OnFrame() {
    Rigidbody* rb = m_RigidBody.Get();
    // Cleared before the body test, so an early return leaves no old push for the physics steps.
    push_ = Vector3::zero();
    if (rb == nullptr) return;

    IsAction = IsRolling || IsParkour || IsAttack || IsWallrunning || IsHit;
    // A slide counts as not grounded even with the foot sensor obstructed, which switches off the
    // ground push and the turning of velocity in RotateView.
    m_IsGrounded = DetectGround && DetectGround->Obstruction && !IsSliding;
    relativeMovementUpdate = transform().InverseTransformDirection(rb->velocity());

    // Pushes are worked out here, from this frame's input and flags, per second of game time in the
    // body's own frame; each physics step then gets its share (OnPhysicsStep).
    Vector3 local;
    if (IsSliding) {
        const float h = Input::Axis("Horizontal");
        if (h > 0.7f) local += Vector3::right() * (SlideSideSpeed * Mathf::Abs(h));
        if (h < -0.7f) local += Vector3::left() * (SlideSideSpeed * Mathf::Abs(h));
    }

    // Forward and back respond to the slightest input, sideways only past 0.7. Sliding is excluded
    // because it has its own side push above.
    if (!m_IsGrounded && !IsWallrunning && !IsParkour && CanMove && !IsSliding) {
        const float v = Input::Axis("Vertical");
        const float h = Input::Axis("Horizontal");
        const float k = AirmovementSpeed;
        if (v > 0.0f) local += Vector3::forward() * (k * Mathf::Abs(v));
        if (v < 0.0f) local += Vector3::back() * (k * Mathf::Abs(v));
        if (h > 0.7f) local += Vector3::right() * (k * Mathf::Abs(h));
        if (h < -0.7f) local += Vector3::left() * (k * Mathf::Abs(h));
    }

    const float x = Input::AxisRaw("Horizontal");
    const float y = Input::AxisRaw("Vertical");
    // Has to come after m_IsGrounded is refreshed, which it reads, and before the ground push,
    // which uses the new multiplier.
    UpdateSpeedMultiplier(x, y);

    const bool hasInput = Mathf::Abs(x) > kSmallestFloat || Mathf::Abs(y) > kSmallestFloat;
    if (CanMove && hasInput && m_IsGrounded) {
        // Limits the diagonal: full input on both axes becomes about 0.71 each. With speednormal
        // 1, multiplier 100 and ForwardSpeed 8, the forward push is 400 straight ahead and about
        // 283 on the diagonal.
        const Vector3 c = Vector3::ClampMagnitude(Vector3(x, 0.0f, y), 1.0f);
        const float g = speednormal * speedmultiplier;
        if (y > 0.3f) local += Vector3::forward() * (g * movementSettings.ForwardSpeed * 0.5f * Mathf::Abs(c.z));
        if (y < -0.3f) local += Vector3::back() * (g * movementSettings.BackwardSpeed * 0.5f * Mathf::Abs(c.z));
        if (x > 0.5f) local += Vector3::right() * (g * movementSettings.StrafeSpeed * 0.5f * Mathf::Abs(c.x));
        if (x < -0.5f) local += Vector3::left() * (g * movementSettings.StrafeSpeed * 0.5f * Mathf::Abs(c.x));
    }
    // Turns the body-frame sum into world space once per frame; the steps that follow use this
    // direction until the next frame.
    push_ = rb->rotation() * local;
}

// One push per step, of the step's length: a step that follows a frame without one gets no more than
// any other, so the run's speed holds steady whatever the display rate.
void RigidbodyFirstPersonController::OnPhysicsStep() {
    Rigidbody* rb = m_RigidBody.Get();
    // push_ is not cleared after use, so several steps between two frames each apply it. A push of
    // 400 with a 0.02 s step adds a force of 8.
    if (rb == nullptr || push_.sqrMagnitude() == 0.0f) return;
    rb->AddForce(push_ * Time::FixedDelta());
}

// Works on a local copy in a fixed order, since each adjustment starts from the result of the one
// before, and stores the value at the end.
void RigidbodyFirstPersonController::UpdateSpeedMultiplier(float x, float y) {
    float m = speedmultiplier;
    const float dt = Time::Delta();

    if (IsHit) {
        // ishitonce makes a hit cost its 10 points once, however many frames IsHit lasts: 100
        // drops to 90, and 55 stops at 50. It resets when IsHit clears.
        if (!ishitonce) {
            ishitonce = true;
            m = Mathf::Clamp(m - 10.0f, 50.0f, 100.0f);
        }
    } else {
        ishitonce = false;
    }

    const float mouseX = Input::Axis("Mouse X");
    // The loss follows mouse travel, not time: with the default factor 5, a mouse value of 2 takes
    // 80 down to 70. The floor is 30.
    if (mouseX != 0.0f && mouseLook.XSensitivity != 0.0f && m > 0.0f)
        m = Mathf::Clamp(m - Mathf::Abs(mouseX * rotateslowdown_Multiplier), 30.0f, 100.0f);

    // Closes a fixed share of the gap to 100 per frame, so the climb slows near the top: at the
    // default rate 50 becomes 50.5.
    if ((x != 0.0f || y != 0.0f) && m_IsGrounded) m += Mathf::Abs((100.0f - m) * accelerationSpeed * 0.1f);

    if (Velocity().magnitude() <= 0.1f) m = Mathf::Clamp(m - 10.0f * dt, 30.0f, 100.0f);

    // Both branches act per frame; with the default of 5, an airborne 60 falls to 55 and goes no
    // lower than 10.
    if (Afterparkour) m = Mathf::Clamp(m + inAirSlowDown_Multiplier, 0.0f, 100.0f);
    else if (!m_IsGrounded && m > 0.0f) m = Mathf::Clamp(m - inAirSlowDown_Multiplier, 10.0f, 100.0f);

    m = Mathf::Clamp(m, 0.0f, 100.0f);
    // Set after the clamp because 130 lies outside it; in the first frame without IsStim the clamp
    // brings the value back to 100 or less.
    if (IsStim) m = 130.0f;
    speedmultiplier = m;
}

void RigidbodyFirstPersonController::OnAfterFrame() {
    // RotateOveride returns early when rotatecamonly is set, so with canrotate off the camera-only
    // turn is the one that acts.
    if (canrotate) RotateView();
    else RotateOveride();
    if (rotatecamonly) RotateOverideCamOnly();
}

void RigidbodyFirstPersonController::RotateView() {
    Transform* camera = cameraTransform();
    if (camera == nullptr) return;
    Transform& body = transform();
    // Strips pitch and roll from the body and keeps only pitch on the camera. This happens before
    // the time-scale test, so it also holds while paused, when mouse look is skipped.
    body.SetRotation(Quaternion::Euler(0.0f, body.eulerAngles().y, 0.0f));
    camera->SetLocalRotation(Quaternion::Euler(camera->localEulerAngles().x, 0.0f, 0.0f));
    if (Mathf::Abs(Time::Scale()) < kSmallestFloat) return;

    const float oldYaw = body.eulerAngles().y;
    mouseLook.LookRotation(body, *camera);
    if (m_IsGrounded && !IsDodge) {
        if (Rigidbody* rb = m_RigidBody.Get()) {
            // A yaw that wraps needs no correction: from 359 to 1 degrees the difference is -358,
            // the same rotation as +2. In the air or during a dodge the velocity keeps its
            // direction.
            const Quaternion turn = Quaternion::AngleAxis(body.eulerAngles().y - oldYaw, Vector3::up());
            rb->SetVelocity(turn * rb->velocity());
        }
    }
}

void RigidbodyFirstPersonController::RotateOveride() {
    Transform* camera = cameraTransform();
    if (camera == nullptr || rotatecamonly) return;
    mouseLook.LookRotationOverride(transform(), *camera);
}

void RigidbodyFirstPersonController::RotateOverideCamOnly() {
    if (Transform* camera = cameraTransform()) mouseLook.LookRotationOverideCam(transform(), *camera);
}

}  // namespace vl
