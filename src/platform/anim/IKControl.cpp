/*
 * Each frame, after animation, computes a rotation that points the chosen axis at the target and
 * writes it to the transform, in full or in part by weight.
 */
#include "platform/anim/IKControl.h"

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace vl {

VL_FIELDS(IKControl, targetPosition, useTargetPosition, weight, aimAxis)

namespace {
constexpr float kMinAimDistance = 1e-4f;  // metres; closer than this there is no direction to aim
}

bool IKControl::HasTarget() const { return useTargetPosition || static_cast<bool>(target); }

Vector3 IKControl::TargetPoint() const {
    if (!useTargetPosition && target) return target->transform().position();
    return targetPosition;
}

void IKControl::OnAfterFrame() {
    const float w = Mathf::Clamp01(weight);
    if (w <= 0.0f || !HasTarget()) return;
    Transform& t = transform();
    const Vector3 toTarget = TargetPoint() - t.position();
    // Either vector being near zero gives no usable direction, so the pose stays as it is.
    if (toTarget.magnitude() < kMinAimDistance || aimAxis.magnitude() < kMinAimDistance) return;
    const Quaternion current = t.rotation();
    Quaternion aimed;
    // The forward axis also gets its roll set from world up; another axis is swung from the
    // current rotation, so the animated roll carries into the result.
    if (aimAxis == Vector3::forward()) {
        aimed = Quaternion::LookRotation(toTarget, Vector3::up());
    } else {
        const Vector3 axisWorld = current * aimAxis.normalized();
        aimed = Quaternion::FromToRotation(axisWorld, toTarget) * current;
    }
    t.SetRotation(w >= 1.0f ? aimed : Quaternion::Slerp(current, aimed, w));
}

}  // namespace vl
