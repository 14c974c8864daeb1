/*
 * Checks the scalar helpers of Mathf against tables of inputs and expected results: interpolation,
 * clamping, wrapping, angles, damped motion, rounding and comparison. The tables favour the edges,
 * such as equal ends, negative inputs, exact multiples and half turns. The SmoothDamp tests
 * instead step a value over many frames and check a limit at each step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"

namespace vl {
namespace {

constexpr float kTol = 1e-5f;

// In the InverseLerp test t holds the value to locate between a and b, not a fraction.
struct Case3 {
    float a, b, t, expected;
};

TEST(Mathf, LerpClampsAndLerpUnclampedExtrapolates) {
    const Case3 clamped[] = {{0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.5f, 5}, {3, 3, 0.7f, 3}};
    for (const auto& c : clamped) EXPECT_NEAR(Mathf::Lerp(c.a, c.b, c.t), c.expected, kTol) << c.t;
    const Case3 unclamped[] = {{0, 10, -1, -10}, {0, 10, 2, 20}, {10, 0, 1.5f, -5}};
    for (const auto& c : unclamped) EXPECT_NEAR(Mathf::LerpUnclamped(c.a, c.b, c.t), c.expected, kTol) << c.t;
}

TEST(Mathf, InverseLerpClampsAndHandlesEqualEnds) {
    // Descending ends work too: (2.5 - 10) / (0 - 10) = 0.75. Equal ends would divide by zero, so
    // the result there is 0.
    const Case3 cases[] = {{0, 10, 2.5f, 0.25f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {4, 4, 4, 0}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::InverseLerp(c.a, c.b, c.t), c.expected, kTol) << c.t;
}

TEST(Mathf, ClampAndClamp01) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 3.0f), 1.5f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.0001f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.0001f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.3f), 0.3f);
}

TEST(Mathf, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, expected;
    };
    // Negative input wraps upwards, -10 to 350, unlike fmod, which would keep the sign. Exact
    // multiples of the length give 0, never the length.
    const Case cases[] = {{370, 360, 10}, {360, 360, 0}, {-10, 360, 350}, {-360, 360, 0}, {0, 360, 0},
                          {7.5f, 2.5f, 0}, {-0.5f, 2, 1.5f}, {725, 360, 5}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-4f) << c.t;
    // A tiny negative input must not round up to the length itself.
    const float tiny = Mathf::Repeat(-1e-7f, 360.0f);
    // 360 - 1e-7 rounds to 360 in a float, whose steps near 360 are about 3e-5 wide, so a plain
    // wrap would break the half-open range.
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LT(tiny, 360.0f);
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    struct Case {
        float t, expected;
    };
    // With length 2 the pattern repeats every 4: 3 is on the way back and gives 1, and -1 lands on
    // the same spot as 3.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}, {2.5f, 1.5f}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::PingPong(c.t, 2.0f), c.expected, kTol) << c.t;
}

TEST(Mathf, DeltaAngleIsShortestSignedTurn) {
    struct Case {
        float current, target, expected;
    };
    // The result lies above -180 and up to 180. 0 to 190 becomes 190 - 360 = -170, and a half turn
    // is positive whichever way it is written, as 0 to -540 shows.
    const Case cases[] = {{10, 30, 20}, {30, 10, -20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
                          {0, 190, -170}, {-90, 90, 180}, {720, 45, 45}, {0, -540, 180}, {1080, 1079, -1}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-3f) << c.current << "->" << c.target;
}

TEST(Mathf, MoveTowardsStopsAtTargetWithoutOvershoot) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -2, 5, -2}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected, kTol);
    // The angle form goes through 0: 10 counts as 370 seen from 350. A step that reaches it
    // returns the target as given, 10 and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, kTol);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, kTol);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    for (const float target : {10.0f, -10.0f}) {
        float value = 0.0f;
        // SmoothDamp updates the velocity by reference, so the same variable has to be passed
        // again on every step of one motion.
        float velocity = 0.0f;
        for (int i = 0; i < 300; ++i) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
            // Multiplying by the target makes one check serve both signs: for -10, a value of -11
            // gives 110 > 100 and fails.
            EXPECT_LE(value * target, target * target);  // never past the target
        }
        EXPECT_NEAR(value, target, 1e-3f);
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float dt = 0.02f;
    for (int i = 0; i < 50; ++i) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.1f, dt, 5.0f);
        // The limit applies to real movement per second, so each step of 0.02 may cover at most
        // 0.1. The check after the loop rules out a value that simply never moves.
        EXPECT_LE((value - before) / dt, 5.0f + 1e-3f);
    }
    EXPECT_GT(value, 0.0f);
}

TEST(Mathf, SmoothDampWithZeroDeltaStaysPut) {
    float velocity = 0.0f;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(2.0f, 5.0f, velocity, 0.3f, 0.0f), 2.0f);
    // Working out a velocity as distance over time would divide by zero here and spoil later
    // steps.
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(Mathf, RoundToIntSendsHalvesToEven) {
    struct Case {
        float v;
        int expected;
    };
    // Rounding halves away from zero would give 3 for 2.5 and 1 for 0.5; here both go to the even
    // neighbour.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2},
                          {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.v), c.expected) << c.v;
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
}

TEST(Mathf, ApproximatelyToleratesRoundingOnly) {
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // Floats near a million are 0.0625 apart, so these two are neighbours. The tolerance has to
    // grow with the size of the values to accept them.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.06f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

}  // namespace
}  // namespace vl
