// Turning rules the enemy behaviours share: headings about the vertical axis and the blended turn.
#pragma once

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace vl::steering {

[[nodiscard]] inline Quaternion Heading(float yawDegrees) {
    return Quaternion::Euler(0.0f, yawDegrees, 0.0f);
}

// Compass heading of a direction: the yaw of its look rotation.
[[nodiscard]] inline float YawOf(const Vector3& direction) {
    return Quaternion::LookRotation(direction, Vector3::up()).eulerAngles().y;
}

// Per component, below this two rotations are one pose (about a ten-thousandth of a degree apart): a
// settled blend towards a still target moves by no more than its rounding.
inline constexpr float kSettled = 1e-6f;

[[nodiscard]] inline bool Settled(const Quaternion& held, const Quaternion& next) {
    return std::fabs(held.x - next.x) <= kSettled && std::fabs(held.y - next.y) <= kSettled &&
           std::fabs(held.z - next.z) <= kSettled && std::fabs(held.w - next.w) <= kSettled;
}

// Writes a local rotation only when it differs from the one held: a write marks the enemy and every
// collider below it as moved, and a settled aim or turn would otherwise do so every frame.
inline void SetLocalRotation(Transform& t, const Quaternion& local) {
    if (!Settled(t.localRotation(), local.normalized())) t.SetLocalRotation(local);
}

// Blends the local rotation towards the world heading `yawDegrees` (normalised blend, factor clamped
// to [0, 1]). Under an unturned parent this is the blend of the local rotation towards the heading
// itself; under a turned one the enemy still ends up facing the heading in the world.
inline void TurnLocal(Transform& t, float yawDegrees, float factor) {
    Quaternion target = Heading(yawDegrees);
    if (const Transform* parent = t.parent()) target = Quaternion::Inverse(parent->rotation()) * target;
    SetLocalRotation(t, Quaternion::Lerp(t.localRotation(), target, factor));
}

}  // namespace vl::steering
