// Cubic Bezier curve through four control points, evaluated at t in [0, 1] (clamped).
#pragma once

#include "platform/math/Vector3.h"

namespace vl::Bezier {

[[nodiscard]] Vector3 GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
// The derivative dB/dt: points along the curve, its length is the speed in units per unit of t.
[[nodiscard]] Vector3 GetTangent(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                 float t);

}  // namespace vl::Bezier
