#include "player/movement/CameraFeel.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Rolling.h"
#include "player/movement/Wallrun.h"

namespace vl {

VL_FIELDS(CameraFeel, WallTilt, TiltRate, RollTumbleSeconds, FovKick, FovKickFromSpeed, FovKickFullSpeed, FovRate,
          BobHeight, BobStepsPerMetre, BobFullSpeed)

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kTumbleMotion = 1.0f;  // m/s along the body that shows which way a roll goes

// Exponential easing that does not depend on the frame rate.
float Ease(float current, float target, float rate, float dt) {
    return Mathf::Lerp(current, target, 1.0f - std::exp(-rate * dt));
}

float SmoothStep(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void CameraFeel::OnStart() {
    c_ = GetInParent<RigidbodyFirstPersonController>();
    wallrun_ = GetInParent<Wallrun>();
    rolling_ = GetInParent<Rolling>();
    shaker_ = GetInParent<CameraShaker>();
    camera_ = Get<Camera>();
    comfort = ComfortSettings::Load();
    // The base is the game's field of view (a scope zooms from it); only the kick is the view's own.
    fov_ = comfort.baseFov;
    if (Camera* camera = camera_.Get()) camera->fieldOfView = fov_;
}

void CameraFeel::UpdateFeel(float dt) {
    const RigidbodyFirstPersonController* c = c_.Get();
    if (c == nullptr) return;
    const Vector3 v = c->relativeMovementUpdate;

    // Wall-run tilt: the head leans toward the wall.
    float tiltTarget = 0.0f;
    if (const Wallrun* w = wallrun_.Get(); w != nullptr && c->IsWallrunning) {
        if (w->isWallL) tiltTarget = WallTilt;
        if (w->isWallR) tiltTarget = -WallTilt;
    }
    roll_ = Ease(roll_, tiltTarget * comfort.tilt, TiltRate, dt);

    // Roll tumble: one turn forward (or backward for a backward roll) while the roll runs.
    const bool rolling = rolling_ && rolling_->RollReal;
    if (rolling && tumbleTime_ < 0.0f) {
        tumbleTime_ = 0.0f;
        tumbleSign_ = 0.0f;
    }
    if (tumbleTime_ >= 0.0f) {
        tumbleTime_ += dt;
        // The roll itself drives the body forward or back; its first clear motion picks the way round.
        if (tumbleSign_ == 0.0f && Mathf::Abs(v.z) > kTumbleMotion) tumbleSign_ = v.z < 0.0f ? -1.0f : 1.0f;
        const float t = RollTumbleSeconds > 0.0f ? tumbleTime_ / RollTumbleSeconds : 1.0f;
        tumble_ = 360.0f * SmoothStep(t) * tumbleSign_ * comfort.tilt;
        if (t >= 1.0f && !rolling) {
            tumbleTime_ = -1.0f;
            tumble_ = 0.0f;
        }
    }

    // Field of view: wider with speed over the ground or through the air.
    const float speed = v.magnitude();
    const float kick = Mathf::InverseLerp(FovKickFromSpeed, FovKickFullSpeed, speed);
    kick_ = Ease(kick_, FovKick * kick * comfort.fovKick, FovRate, dt);

    // Head bob: a step rhythm that follows the distance run on the ground.
    const bool running = c->Grounded() && !c->IsSliding && !c->IsRolling && !c->IsParkour && speed > 1.0f;
    if (running) {
        bobPhase_ = std::fmod(bobPhase_ + speed * dt * BobStepsPerMetre * kTwoPi * 0.5f, kTwoPi);
        bob_ = std::sin(2.0f * bobPhase_) * BobHeight * Mathf::Clamp01(speed / BobFullSpeed) * comfort.headBob;
    } else {
        bob_ = Ease(bob_, 0.0f, TiltRate, dt);
    }
}

void CameraFeel::Place() {
    Transform* gameCamera = transform().parent();
    if (gameCamera == nullptr) return;
    Vector3 localPosition{std::sin(bobPhase_) * bob_ * 0.5f, bob_, 0.0f};
    Quaternion localRotation = Quaternion::Euler(tumble_, 0.0f, roll_);
    // The part of the shake the player does not want to see: the pivot's pose is taken back toward its
    // rest pose, and the drawn view is placed as if the pivot stood there.
    const CameraShaker* shaker = shaker_.Get();
    Transform* pivot = shaker != nullptr ? &shaker->transform() : nullptr;
    if (pivot != nullptr && pivot->parent() != nullptr && comfort.shake < 1.0f) {
        const float s = comfort.shake;
        const CameraShake& shake = shaker->shake();
        const Vector3 pivotPosition = shaker->restPosition + shake.CurrentPositionOffset() * s;
        const Quaternion pivotRotation = Quaternion::Euler(shaker->restEulerAngles + shake.CurrentRotationOffset() * s);
        // The game camera's pose relative to the pivot, then this view's on top of it.
        const Quaternion toCamera = Quaternion::Inverse(pivot->rotation()) * gameCamera->rotation();
        const Vector3 cameraInPivot = pivot->InverseTransformPoint(gameCamera->position());
        const Quaternion drawnCamera = pivotRotation * toCamera;
        const Vector3 drawnPosition = pivotPosition + pivotRotation * cameraInPivot + drawnCamera * localPosition;
        const Transform& above = *pivot->parent();
        transform().SetPositionAndRotation(above.TransformPoint(drawnPosition),
                                           above.rotation() * drawnCamera * localRotation);
        return;
    }
    transform().SetLocalPosition(localPosition);
    transform().SetLocalRotation(localRotation);
}

void CameraFeel::OnAfterFrame() {
    UpdateFeel(Time::Delta());
    Place();
    Camera* camera = camera_.Get();
    if (camera == nullptr) return;
    // Whatever the game set this frame (a scope's zoom) is the base; otherwise last frame's base holds.
    const float base = camera->fieldOfView == fov_ ? fov_ - kickShown_ : camera->fieldOfView;
    fov_ = base + kick_;
    kickShown_ = kick_;
    camera->fieldOfView = fov_;
}

}  // namespace vl
