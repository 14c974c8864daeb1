/*
 * Tests the shared random generator: repeatable sequences, the exact ends of its ranges and the
 * bounds of its unit shapes. The generator is static state used by every test, so each one first
 * sets a seed or a state, or builds an engine, which seeds it the same way each time. Statistical
 * checks use fixed seeds and therefore give the same result on every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoreTestUtil.h"
#include "platform/core/Random.h"

namespace vl {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random::SetSeed(42);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0.0f, 100.0f));
    Random::SetSeed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0.0f, 100.0f), first[static_cast<size_t>(i)]);
    Random::SetSeed(43);
    int same = 0;
    for (int i = 0; i < 20; ++i) same += Random::Range(0.0f, 100.0f) == first[static_cast<size_t>(i)] ? 1 : 0;
    // Different seeds may still agree on a value by chance, so a few matches are allowed.
    EXPECT_LT(same, 3);
    // The state can be saved and restored.
    const Random::State saved = Random::GetState();
    const int a = Random::Range(0, 1000);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

TEST(Random, RealRangeStaysWithinInclusiveBounds) {
    Random::SetSeed(1);
    // Besides ordinary ranges this has reversed ends, an empty range and one near a million, where
    // neighbouring floats are 0.0625 apart and rounding can easily reach or pass an end.
    const float bounds[][2] = {{0.1f, 0.3f}, {-5.0f, 5.0f}, {3.0f, -3.0f}, {2.0f, 2.0f}, {1e6f, 1e6f + 1.0f}};
    for (const auto& b : bounds) {
        const float lo = std::fmin(b[0], b[1]);
        const float hi = std::fmax(b[0], b[1]);
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(b[0], b[1]);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    // Both start at the opposite extreme so that the first draw replaces them. With 20000 draws,
    // about 20 are expected in each outer thousandth.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

// A generator state whose next raw output is all ones (bits 41..58 set, no output rotation).
constexpr std::uint64_t kStateForMaxOutput = ((1ULL << 59U) - 1U) & ~((1ULL << 41U) - 1U);

TEST(Random, RealRangeEndsAreExactAndNeverOvershoot) {
    const Random::State saved = Random::GetState();
    // Each draw advances the state, so it has to be set anew before every check. Only the state is
    // forced; the increment stays the generator's own.
    Random::SetState({kStateForMaxOutput, saved.increment});
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState({0, saved.increment});
    EXPECT_EQ(Random::Value(), 0.0f);
    // a + (b - a) * 1 rounds past b for these ends.
    Random::SetState({kStateForMaxOutput, saved.increment});
    // Compared exactly, since being off by one rounding step is the very error this looks for.
    EXPECT_EQ(Random::Range(-3.2955451f, 5.3645916f), 5.3645916f);
    Random::SetState({kStateForMaxOutput, saved.increment});
    // With the ends reversed, the largest output still maps to the second argument and the
    // smallest to the first.
    EXPECT_EQ(Random::Range(8.2329483f, -6.04897261f), -6.04897261f);
    Random::SetState({0, saved.increment});
    EXPECT_EQ(Random::Range(0.3f, 0.1f), 0.3f);
    Random::SetState(saved);
}

TEST(Random, IntRangeIsHalfOpen) {
    Random::SetSeed(3);
    int counts[5] = {};
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++counts[v];
    }
    // Each value is expected about 1000 times, so 800 leaves wide room for chance yet catches a
    // value that is clearly disfavoured.
    for (const int c : counts) EXPECT_GT(c, 800);
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2);
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
    // An empty or reversed integer range returns the first argument, unlike the real version,
    // which accepts its ends in either order.
    EXPECT_EQ(Random::Range(4, 2), 4);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, too large for a signed int, so computing it in
        // int would overflow. The lower end is written as a subtraction because 2147483648 does
        // not fit an int either.
        const int v = Random::Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}

TEST(Random, UnitShapesStayInBounds) {
    Random::SetSeed(5);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::InsideUnitSphere().sqrMagnitude(), 1.0f);
        // Scaling a vector to length one rounds, so this needs a tolerance, while the two inside
        // shapes must hold their bound strictly.
        ASSERT_NEAR(Random::OnUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::InsideUnitCircle().sqrMagnitude(), 1.0f);
    }
}

TEST(Random, EngineStartsFromTheSameSeed) {
    std::vector<int> first;
    {
        Engine engine;
        for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 1000000));
    }
    // Built after the first engine is gone and after draws have moved the generator on, so equal
    // numbers mean that construction seeds it again.
    Engine engine;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0, 1000000), first[static_cast<size_t>(i)]);
}

}  // namespace
}  // namespace vl
