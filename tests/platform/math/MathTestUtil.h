// Near-equality checks for vectors and rotations with readable failure output.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

// GoogleTest finds these operators when it prints a failed value. They are inline so that several
// test sources can include this header without duplicate definitions.
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

// The tolerance holds for each component, not for the distance. A NaN fails, because comparing it
// is false.
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

// Same rotation: q and -q turn every vector alike.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-4f) {
    // For unit quaternions this is the cosine of half the angle between them, so the default
    // tolerance accepts about 1.6 degrees.
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    if (1.0f - dot <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (|dot| " << dot << ")";
}

// Same Euler angle modulo 360.
inline bool SameAngle(float a, float b, float tol = 1e-2f) {
    // The second test below catches values on either side of the wrap: 359.999 and 0 differ by
    // 359.999, which is 0.001 short of a full turn.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d <= tol || 360.0f - d <= tol;
}

}  // namespace vl
