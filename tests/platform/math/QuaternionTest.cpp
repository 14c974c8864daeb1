/*
 * Checks that quaternions and matrices follow one convention: left-handed axes, angles in degrees,
 * and Euler angles applied as roll, then pitch, then yaw. Since q and -q are the same rotation,
 * most comparisons turn a known vector or use SameRotation instead of comparing components. The
 * matrix tests build on the quaternion ones, using rotations from Euler as input to TRS.
 * Degenerate inputs such as zero vectors, opposite directions, gimbal lock and singular matrices
 * have fixed results of their own.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace vl {
namespace {

TEST(Quaternion, RotatesVectorsLeftHanded) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The rows with two angles pin down the order. For 90, 90, 0 the up vector pitches to forward
    // and then yaws to right; yaw first would leave it at forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},  // pitch first, then yaw about world up
        {{0, 90, 90}, Vector3::right(), Vector3::up()},      // roll first, then yaw
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << c.euler;
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 angles{30, 50, 70};
    // The rightmost factor acts on a vector first, so this product reads Z, X, Y from right to
    // left.
    const Quaternion composed = Quaternion::AngleAxis(angles.y, Vector3::up()) *
                                Quaternion::AngleAxis(angles.x, Vector3::right()) *
                                Quaternion::AngleAxis(angles.z, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), composed));
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // Angles come back wrapped: -400 is 320 and 725 is 5. Pitches here stay within 90 degrees
    // either way, because beyond that another triple describes the same rotation.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, -0.001f, 0}, {0, 359.999f, 0}},
        {{45, 725, -400}, {45, 5, 320}},
        {{89, 30, 20}, {89, 30, 20}},
        {{-89, 30, 20}, {271, 30, 20}},
        {{89.9f, 10, 0}, {89.9f, 10, 0}},
        {{0, 0, 180}, {0, 0, 180}},
    };
    for (const auto& c : cases) {
        const Vector3 e = Quaternion::Euler(c.input).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.input;
            EXPECT_LT(e[i], 360.0f) << c.input;
            // Compared modulo 360, since rounding may turn an expected 0 into a value just under
            // 360.
            EXPECT_TRUE(SameAngle(e[i], c.expected[i], 0.05f)) << c.input << " -> " << e;
        }
    }
}

// For 90, 30, 20 the roll cancels part of the yaw, so 90, 10, 0 is the same rotation. Past the
// pole it is similar: 135, 10, 200 equals 45, 190, 20.
TEST(Quaternion, EulerAnglesDescribeTheSameRotationNearGimbal) {
    // At +-90 pitch yaw and roll share an axis; the angles may differ but the rotation must not.
    const Vector3 inputs[] = {{90, 30, 20}, {-90, 30, 20}, {89.99f, 45, 45}, {-89.5f, 200, 100},
                              {90, 0, 0},   {270, 10, 0},  {180, 0, 0},      {135, 10, 200}};
    for (const Vector3& input : inputs) {
        const Quaternion q = Quaternion::Euler(input);
        const Vector3 e = q.eulerAngles();
        // The tolerance is far tighter than the default and allows about 0.16 degrees, because
        // precision is easily lost near the poles.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-6f)) << input << " -> " << e;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // Gimbal lock folds roll into yaw.
    EXPECT_NEAR(Quaternion::Euler(90, 30, 20).eulerAngles().z, 0.0f, 1e-3f);
}

TEST(Quaternion, AngleAxisAndToAngleAxis) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
    // The axis need not have unit length: five times up turns the vector just the same. A zero
    // axis has no direction and yields no rotation.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up() * 5.0f) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity()));
    float degrees = 0.0f;
    Vector3 axis;
    // Both results are written through the reference arguments, the angle in degrees.
    Quaternion::AngleAxis(60, {0, 0, 1}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 60.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::forward()));
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
        Vector3 expectedForward, expectedUp;
    };
    // Forward is met exactly and up only as nearly as possible. For forward (1, 1, 0), removing
    // the part of up along it leaves (-0.5, 0.5, 0), which normalises to the expected up.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up(), Vector3::forward(), Vector3::up()},
        {Vector3::right() * 3.0f, Vector3::up(), Vector3::right(), Vector3::up()},
        {Vector3::back(), Vector3::up(), Vector3::back(), Vector3::up()},
        {{1, 1, 0}, Vector3::up(), Vector3{1, 1, 0}.normalized(), Vector3{-1, 1, 0}.normalized()},
        {Vector3::forward(), Vector3::right(), Vector3::forward(), Vector3::right()},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.expectedForward)) << c.forward;
        EXPECT_TRUE(Near(q * Vector3::up(), c.expectedUp)) << c.forward;
    }
    // A zero direction gives identity instead of a division by zero length.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    // Looking straight up still faces up and stays a unit rotation.
    const Quaternion up = Quaternion::LookRotation(Vector3::up());
    EXPECT_TRUE(Near(up * Vector3::forward(), Vector3::up()));
    // An up hint along the view direction has a zero cross product with it and fixes no sideways
    // axis, so this case could otherwise end in NaN.
    EXPECT_TRUE(up.IsFinite());
}

TEST(Quaternion, FromToRotation) {
    // Opposite vectors have no single rotation axis, as any perpendicular one will do. The test
    // therefore checks only where the vector ends up.
    const Vector3 pairs[][2] = {{Vector3::forward(), Vector3::right()},
                                {Vector3::up(), {1, 1, 1}},
                                {Vector3::forward(), Vector3::back()},
                                {Vector3::up(), Vector3::down()},
                                {{2, 0, 0}, {2, 0, 0}}};
    // Both sides are normalised because a rotation cannot change length, while up and (1, 1, 1)
    // differ in theirs.
    for (const auto& p : pairs)
        EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized())) << p[0];
}

TEST(Quaternion, InverseUndoesRotation) {
    const Quaternion q = Quaternion::Euler(20, 130, -40);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
}

TEST(Quaternion, SlerpTakesTheShortArcAndClamps) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // Without clamping the turn carries on past the end: twice 90 degrees is 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // The negated end is the same rotation: still the short way round.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Here the dot product of the ends is negative, so one end must be negated before blending.
    // Otherwise the midpoint would be a yaw of 225 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // 350 and 10 degrees of yaw meet at 0, not 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
                             Quaternion::identity()));
}

TEST(Quaternion, AngleBetweenRotationsAndRotateTowards) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-2f);
    // The angle is the short way round, 20 degrees and not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20.0f, 1e-2f);
    const Quaternion step =
        Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30.0f);
    EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
    // Only 60 degrees remain, so a step of 500 must stop at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(step, Quaternion::Euler(0, 90, 0), 500.0f),
                             Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, EqualityTreatsNegatedQuaternionAsSameRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // One degree of yaw gives a |dot| of about 0.99996, which SameRotation would accept by
    // default; operator== has to be stricter.
    EXPECT_FALSE(q == Quaternion::Euler(10, 21, 30));
}

TEST(Matrix4x4, TRSMatchesRotateScaleTranslate) {
    const Vector3 t{1, 2, 3};
    const Quaternion r = Quaternion::Euler(0, 90, 0);
    const Vector3 s{2, 3, 4};
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vector3 p{1, 1, 1};
    // Scale comes first, then rotation, then translation: p becomes (2, 3, 4), yaws to (4, 3, -2)
    // and moves to (5, 5, 1).
    EXPECT_TRUE(Near(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p)));
    // A direction has no position, so the translation is left out and the result is (4, 3, -2).
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::forward()), {5, 2, 3}));  // forward scaled by 4, yawed right
}

TEST(Matrix4x4, InverseUndoesTRS) {
    // The uneven scale matters: the inverse cannot be had by just transposing the rotation part.
    const Matrix4x4 m = Matrix4x4::TRS({5, -2, 7}, Quaternion::Euler(30, 60, 90), {1, 2, 0.5f});
    const Matrix4x4 inv = m.inverse();
    const Vector3 p{3, 4, -6};
    EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p));
    const Matrix4x4 product = m * inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.At(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    // A singular matrix inverts to identity rather than to infinities.
    const Matrix4x4 flat = Matrix4x4::TRS({}, Quaternion::identity(), {1, 0, 1});
    // The matrix itself holds 0 here, as its Y scale is 0, so a 1 can only come from the identity
    // fallback.
    EXPECT_FLOAT_EQ(flat.inverse().At(1, 1), 1.0f);
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
    // A field of view of 90 degrees puts the edge at x = z. The point (2, 0, 2) reaches x = 1 only
    // after the division by w.
    const Matrix4x4 proj = Matrix4x4::Perspective(90.0f, 1.0f, 1.0f, 100.0f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f);   // near plane
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);  // far plane
    EXPECT_NEAR(proj.MultiplyPoint({2, 0, 2}).x, 1.0f, 1e-5f);    // 45 degrees right edge
}

}  // namespace
}  // namespace vl
