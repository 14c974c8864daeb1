// Camera shake: one-shot shakes that fade in, hold and fade out, summed into a position and
// rotation offset. Pure logic and deterministic (seeded noise); the camera rig applies the offset.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

struct ShakeInstance {
    float magnitude = 1.0f;   // scales the noise
    float roughness = 1.0f;   // noise speed: higher is jerkier
    float fadeInTime = 0.0f;  // seconds to full strength
    float fadeOutTime = 1.0f; // seconds from full strength to nothing
    Vector3 positionInfluence{0.15f, 0.15f, 0.15f};  // metres per unit of magnitude, per axis
    Vector3 rotationInfluence{1.0f, 1.0f, 1.0f};     // degrees per unit of magnitude, per axis

    // Working state.
    float tick = 0.0f;         // noise position
    float fade = 0.0f;         // 0..1 current strength
    bool fadingIn = true;
    Vector3 seed;              // per-shake noise offsets
    Vector3 positionOffset;
    Vector3 rotationOffset;
};

class CameraShake {
public:
    static constexpr int kMaxShakes = 64;  // oldest is dropped beyond this

    explicit CameraShake(std::uint32_t seed = 0x5eedu);

    // Starts a shake; every argument is taken as given except negative times (read as 0).
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                   const Vector3& positionInfluence, const Vector3& rotationInfluence);
    // Advances every shake by dt seconds, drops the finished ones and sums the offsets.
    void Update(float dt);
    void Clear();

    [[nodiscard]] Vector3 CurrentPositionOffset() const { return position_; }
    [[nodiscard]] Vector3 CurrentRotationOffset() const { return rotation_; }  // Euler degrees
    [[nodiscard]] int ActiveCount() const { return static_cast<int>(shakes_.size()); }
    [[nodiscard]] const std::vector<ShakeInstance>& shakes() const { return shakes_; }

    static Vector3 defaultPositionInfluence() { return {0.15f, 0.15f, 0.15f}; }
    static Vector3 defaultRotationInfluence() { return {1.0f, 1.0f, 1.0f}; }

private:
    std::vector<ShakeInstance> shakes_;
    Vector3 position_;
    Vector3 rotation_;
    std::uint32_t state_ = 0;
};

// The component form: put it on the camera's shake pivot. Each frame (after-frame, so every shake
// started in a frame tick is included) it advances its shakes and sets the entity's local position
// and rotation to the rest pose plus the offset. restPosition / restRotation default to the pose
// the entity had at its first tick.
class CameraShaker : public Component {
    VL_COMPONENT(CameraShaker)
public:
    Vector3 restPosition;           // local, metres
    Vector3 restEulerAngles;        // local, degrees
    bool useUnscaledTime = false;   // shakes follow game time unless set

    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                   const Vector3& positionInfluence, const Vector3& rotationInfluence);

    [[nodiscard]] CameraShake& shake() { return shake_; }
    [[nodiscard]] const CameraShake& shake() const { return shake_; }

    // The first shaker in the scene, or null; the damage and movement code reach it this way.
    [[nodiscard]] static CameraShaker* Instance();
    // Instance(), looked up again only while `cache` is null, so a caller that shakes often keeps
    // the scene search off its frames.
    [[nodiscard]] static CameraShaker* Instance(Ref<CameraShaker>& cache);

    void OnStart() override;
    void OnAfterFrame() override;
    void OnDisable() override;

private:
    CameraShake shake_;
    bool restCaptured_ = false;
};

}  // namespace vl
