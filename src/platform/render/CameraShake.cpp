/*
 * Sums fading noise shakes into one position and one rotation offset and applies them to an
 * entity's local pose. CameraShaker hands each ShakeOnce to its CameraShake, which only stores it;
 * the pose changes when OnAfterFrame runs Update and then writes rest pose plus offsets. Because
 * the sum starts from the rest pose and not the current one, offsets never build up, but any other
 * write to the local pose is replaced.
 */
#include "platform/render/CameraShake.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace vl {

VL_FIELDS(CameraShaker, restPosition, restEulerAngles, useUnscaledTime)

namespace {

// Lattice noise seeds are spread far apart so the axes of one shake do not move together.
constexpr float kSeedRange = 1000.0f;
// Rotation reads the same noise this far along from position, so turning does not simply copy the
// movement.
constexpr float kRotationSeedShift = 517.0f;

// Hashes a cell number to a repeatable value in [-1, 1]. The arithmetic is unsigned so that
// overflow wraps, and the 24 bits kept fit a float exactly: 0 maps to -1 and 0xFFFFFF to 1.
float Lattice(int i) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

// Smooth value noise in [-1, 1].
float Noise(float x) {
    const float cell = std::floor(x);
    const float f = x - cell;
    // The weight has zero slope at both ends, so neighbouring cells join without a kink; f = 0.25
    // gives 0.15625.
    const float s = f * f * (3.0f - 2.0f * f);
    const int i = static_cast<int>(cell);
    return Lattice(i) + (Lattice(i + 1) - Lattice(i)) * s;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

float NonNegative(float v) { return Mathf::IsFinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

CameraShake::CameraShake(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {
    // The whole bound up front: the first shake of a run (a landing, a wall run) allocates nothing
    // mid-frame.
    shakes_.reserve(kMaxShakes);
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, defaultPositionInfluence(), defaultRotationInfluence());
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                            const Vector3& positionInfluence, const Vector3& rotationInfluence) {
    // One non-finite shake would spoil the whole sum. Returning before any seed is drawn also
    // leaves the random sequence as it was.
    if (!Mathf::IsFinite(magnitude) || !Mathf::IsFinite(roughness)) return;
    auto next = [this] {
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator; the result lies
        // in [0, kSeedRange).
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * kSeedRange;
    };
    ShakeInstance s;
    s.magnitude = magnitude;
    s.roughness = roughness;
    s.fadeInTime = NonNegative(fadeInTime);
    s.fadeOutTime = NonNegative(fadeOutTime);
    s.positionInfluence = positionInfluence;
    s.rotationInfluence = rotationInfluence;
    // Braces evaluate left to right, so x, y and z take their draws in a fixed order and equal
    // seeds replay equally.
    s.seed = {next(), next(), next()};
    // Shakes started every frame (a slide, a zipline ride) must not pile up without bound.
    if (static_cast<int>(shakes_.size()) >= kMaxShakes) shakes_.erase(shakes_.begin());
    shakes_.push_back(s);
}

void CameraShake::Update(float dt) {
    if (!Mathf::IsFinite(dt) || dt < 0.0f) dt = 0.0f;
    position_ = Vector3::zero();
    rotation_ = Vector3::zero();
    // Survivors are packed to the front in place. Their order is kept, which ShakeOnce relies on
    // when it erases the first entry as the oldest.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shakes_.size(); ++i) {
        ShakeInstance s = shakes_[i];
        if (s.fadingIn) {
            // With fadeInTime 0.5 and dt 0.1 each update adds 0.2; a time of zero jumps to full
            // strength. Fading out starts on the update after full strength is reached.
            s.fade = s.fadeInTime > 0.0f ? s.fade + dt / s.fadeInTime : 1.0f;
            if (s.fade >= 1.0f) {
                s.fade = 1.0f;
                s.fadingIn = false;
            }
        } else {
            s.fade = s.fadeOutTime > 0.0f ? s.fade - dt / s.fadeOutTime : 0.0f;
        }
        // The fadingIn test keeps a new shake alive when dt is 0 and its fade is still 0.
        if (!s.fadingIn && s.fade <= 0.0f) continue;  // finished: dropped, adds nothing
        // Roughness 10 at dt 0.02 moves 0.2 of a noise cell, so higher values cross cells faster.
        s.tick += dt * s.roughness;
        const float amount = s.magnitude * s.fade;
        const Vector3 p{Noise(s.tick + s.seed.x), Noise(s.tick + s.seed.y), Noise(s.tick + s.seed.z)};
        const Vector3 r{Noise(s.tick + s.seed.x + kRotationSeedShift), Noise(s.tick + s.seed.y + kRotationSeedShift),
                        Noise(s.tick + s.seed.z + kRotationSeedShift)};
        s.positionOffset = Scale(p, s.positionInfluence) * amount;
        s.rotationOffset = Scale(r, s.rotationInfluence) * amount;
        position_ += s.positionOffset;
        rotation_ += s.rotationOffset;
        shakes_[kept++] = s;
    }
    // Shrinking keeps the capacity, so the constructor's reservation still serves later shakes.
    shakes_.resize(kept);
}

// The sums are zeroed too, since they would otherwise keep their last values until the next
// Update.
void CameraShake::Clear() {
    shakes_.clear();
    position_ = Vector3::zero();
    rotation_ = Vector3::zero();
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    shake_.ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime);
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                             const Vector3& positionInfluence, const Vector3& rotationInfluence) {
    shake_.ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, positionInfluence, rotationInfluence);
}

CameraShaker* CameraShaker::Instance() {
    Scene* scene = Scene::CurrentOrNull();
    return scene != nullptr ? scene->FindComponent<CameraShaker>() : nullptr;
}

CameraShaker* CameraShaker::Instance(Ref<CameraShaker>& cache) {
    // A failed search leaves the cache null, so the next call searches again.
    if (!cache) cache = Instance();
    return cache.Get();
}

void CameraShaker::OnStart() {
    // Captures once only: on a later call the transform may already hold a shaken pose.
    if (restCaptured_) return;
    restCaptured_ = true;
    restPosition = transform().localPosition();
    restEulerAngles = transform().localEulerAngles();
}

void CameraShaker::OnAfterFrame() {
    // Must run before the offsets are read, or the pose would lag one frame behind.
    shake_.Update(useUnscaledTime ? Time::UnscaledDelta() : Time::Delta());
    transform().SetLocalPosition(restPosition + shake_.CurrentPositionOffset());
    transform().SetLocalRotation(Quaternion::Euler(restEulerAngles + shake_.CurrentRotationOffset()));
}

// Drops running shakes so that none resume on re-enabling, and takes the last offset back out of
// the pose.
void CameraShaker::OnDisable() {
    shake_.Clear();
    transform().SetLocalPosition(restPosition);
    transform().SetLocalRotation(Quaternion::Euler(restEulerAngles));
}

}  // namespace vl
