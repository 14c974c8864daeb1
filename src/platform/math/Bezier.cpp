/*
 * Evaluates cubic Bezier positions and derivatives in closed Bernstein form, without iteration or
 * stored state.
 */
#include "platform/math/Bezier.h"

namespace vl::Bezier {

Vector3 GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// At t = 0 this is 3 * (p1 - p0), so it is zero when those two points coincide.
Vector3 GetTangent(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
}

}  // namespace vl::Bezier
