/*
 * Checks the position and derivative of one cubic Bezier curve at its ends, in the middle and for
 * t outside 0..1, where both must clamp. The four control points do not lie in one plane, so all
 * three components take part.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Bezier.h"

namespace vl {
namespace {

const Vector3 kP0{0, 0, 0};
const Vector3 kP1{0, 3, 0};
const Vector3 kP2{6, 3, 0};
const Vector3 kP3{6, 0, 3};

TEST(Bezier, PointAtStartMiddleEndAndClamped) {
    struct Case {
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {0.0f, kP0},
        {0.5f, {3.0f, 2.25f, 0.375f}},  // (p0 + 3 p1 + 3 p2 + p3) / 8
        {1.0f, kP3},
        {-1.0f, kP0},
        {2.0f, kP3},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Bezier::GetPoint(kP0, kP1, kP2, kP3, c.t), c.expected)) << c.t;
}

TEST(Bezier, TangentIsTheDerivative) {
    struct Case {
        float t;
        Vector3 expected;
    };
    // The middle row is (12, 0, 3) * 0.75 = (9, 0, 2.25). Past the end the tangent keeps its end
    // value instead of dropping to zero.
    const Case cases[] = {
        {0.0f, (kP1 - kP0) * 3.0f},
        {0.5f, (kP3 + kP2 - kP1 - kP0) * 0.75f},
        {1.0f, (kP3 - kP2) * 3.0f},
        {5.0f, (kP3 - kP2) * 3.0f},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Bezier::GetTangent(kP0, kP1, kP2, kP3, c.t), c.expected)) << c.t;
    // Agrees with a finite difference of the point inside the range.
    const float h = 1e-3f;
    // Each t leaves room for h on both sides, so clamping cannot distort the difference. Dividing
    // by 0.002 magnifies float rounding, hence the wider tolerance.
    for (const float t : {0.2f, 0.5f, 0.8f}) {
        const Vector3 numeric =
            (Bezier::GetPoint(kP0, kP1, kP2, kP3, t + h) - Bezier::GetPoint(kP0, kP1, kP2, kP3, t - h)) / (2.0f * h);
        EXPECT_TRUE(Near(Bezier::GetTangent(kP0, kP1, kP2, kP3, t), numeric, 2e-2f)) << t;
    }
}

}  // namespace
}  // namespace vl
