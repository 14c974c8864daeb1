/*
 * Checks the vector helpers on small inputs whose results can be worked out by hand, mainly for
 * Vector3 with a few Vector2 cases. Results are compared through Near, so rounding in the last
 * digits does not matter. Zero, opposite and very short vectors get cases of their own, because
 * they leave no direction to divide by or turn about.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace vl {
namespace {

TEST(Vector3, CrossFollowsLeftHandedAxes) {
    // x right, y up, z forward: right x up = forward, up x forward = right.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
    // Worked out: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    EXPECT_TRUE(Near(Vector3::Cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}));
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vector3, NormalizedKeepsZeroZero) {
    EXPECT_TRUE(Near(Vector3{3, 0, 4}.normalized(), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(Vector3::zero().normalized(), Vector3::zero()));
    // A length this small counts as zero; scaling it up to 1 would turn rounding noise into a
    // direction.
    EXPECT_TRUE(Near(Vector3{1e-7f, 0, 0}.normalized(), Vector3::zero()));
    EXPECT_EQ(Vector2::zero().normalized().x, 0.0f);
    EXPECT_EQ(Vector2::zero().normalized().y, 0.0f);
    EXPECT_FLOAT_EQ(Vector2(3, 4).normalized().y, 0.8f);
}

TEST(Vector3, LerpClampsUnclampedDoesNot) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{10, -10, 2};
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.5f), {5, -5, 1}));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 2.0f), b));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, -1.0f), a));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.0f), {20, -20, 4}));
}

TEST(Vector3, SlerpTurnsAlongTheArcAndBlendsLength) {
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 0.5f),
                     Vector3{1, 0, 1}.normalized()));
    // Direction and length are blended separately: the direction is halfway round the arc, and the
    // length is halfway between 2 and 4. A straight blend would cut the corner and come out
    // shorter.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward() * 2.0f, Vector3::right() * 4.0f, 0.5f),
                     Vector3{1, 0, 1}.normalized() * 3.0f));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 1.5f), Vector3::right()));
    // Opposite vectors still give a unit vector halfway, perpendicular to both.
    const Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    // Any perpendicular direction is a valid halfway point, so only the length and the right angle
    // are checked, not the vector itself.
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.0f, 1e-4f);
}

TEST(Vector3, MoveTowardsStopsAtTarget) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0}));
    // The distance is 5, so a step of 10 lands on the target. In the next case the distance is 0,
    // which must not become a divisor.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10.0f), {3, 4, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 1.0f), {1, 1, 1}));
}

TEST(Vector3, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    Vector3 value;
    Vector3 velocity;
    const Vector3 target{4, -2, 8};
    for (int i = 0; i < 300; ++i) {
        value = Vector3::SmoothDamp(value, target, velocity, 0.2f, 1.0f / 60.0f);
        // The dot product turns positive once the value lies beyond the target, measured along the
        // target's direction.
        EXPECT_LE(Vector3::Dot(value - target, target), 1e-4f);  // never past the target
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));

    Vector3 slow;
    Vector3 slowVelocity;
    for (int i = 0; i < 10; ++i) {
        const Vector3 before = slow;
        slow = Vector3::SmoothDamp(slow, {100, 0, 0}, slowVelocity, 0.1f, 0.02f, 2.0f);
        // The limit holds for the length of the whole step, at most 2 * 0.02 = 0.04, and not for
        // each axis by itself.
        EXPECT_LE((slow - before).magnitude() / 0.02f, 2.0f + 1e-3f);
    }
}

TEST(Vector3, ProjectAndProjectOnPlane) {
    // The direction has length 2, so the projection must divide by its squared length: 8 / 4 * (0,
    // 2, 0) = (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    // A zero direction would give 0 / 0. Project returns zero instead, and ProjectOnPlane then has
    // nothing to remove and returns its input.
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::zero()), {3, 4, 5}));
}

TEST(Vector3, ReflectMirrorsAboutNormal) {
    // Twice the part along the normal is taken away: the dot product is -1, so 2 is added to y.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::Reflect({0, 0, 5}, Vector3::back()), {0, 0, -5}));
}

TEST(Vector3, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to;
        float unsignedDeg, signedAboutUp;
    };
    // The sign is that of the turn about up, so going from (1, 0, 1) to forward turns left and
    // gives -45. Opposite vectors have a zero cross product and thus no sign of their own; the
    // result is +180.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90, 90},  // yaw right is positive about up
        {Vector3::forward(), Vector3::left(), 90, -90},
        {Vector3::forward(), Vector3::forward() * 3.0f, 0, 0},
        {Vector3::forward(), Vector3::back(), 180, 180},
        {{1, 0, 1}, Vector3::forward(), 45, -45},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.unsignedDeg, 1e-2f) << c.from << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-2f) << c.from << c.to;
    }
    // A zero vector has no direction, so the angle is defined as 0 rather than NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
}

TEST(Vector3, ClampMagnitudeAndDistance) {
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 10, 0}, 2.0f), {0, 2, 0}));
    // The limit only shortens; a vector of length 1 is not stretched to 2.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 1, 0}, 2.0f), {0, 1, 0}));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
}

}  // namespace
}  // namespace vl
