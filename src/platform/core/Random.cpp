/*
 * Draws numbers and points from one shared PCG32 state that NextBits advances a step at a time.
 * Value scales those bits, the ranges build on them, and the shape samplers build on the float
 * range. Several of these redraw until a result fits, so the number of steps per call varies, and
 * an added or reordered call shifts every later draw.
 */
#include "platform/core/Random.h"

namespace vl {
namespace {

// PCG32 (XSH RR): small, fast and identical on every platform, unlike std distributions.
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kDefaultIncrement = 1442695040888963407ULL;
constexpr float kInverse24 = 1.0f / 16777215.0f;  // 2^24 - 1, so both 0 and 1 can come up

Random::State& Generator() {
    static Random::State state{0x853c49e6748fea9bULL, kDefaultIncrement};
    return state;
}

}  // namespace

std::uint32_t Random::NextBits() {
    State& g = Generator();
    const std::uint64_t old = g.state;
    g.state = old * kMultiplier + g.increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    // Rotates right by rot; the mask turns a left shift of 32, undefined for this type, into 0
    // when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

namespace {

std::uint64_t& LastSeed() {
    static std::uint64_t seed = 0;
    return seed;
}

}  // namespace

std::uint64_t Random::Seed() { return LastSeed(); }

void Random::SetSeed(std::uint64_t seed) {
    LastSeed() = seed;
    State& g = Generator();
    g.state = 0;
    g.increment = kDefaultIncrement;
    (void)NextBits();
    // The seed goes in between two steps, so the first draw already comes from a mixed state.
    g.state += seed;
    (void)NextBits();
}

float Random::Value() { return static_cast<float>(NextBits() >> 8U) * kInverse24; }

float Random::Range(float a, float b) {
    // a + (b - a) * v can round past b (0.1 + 0.2 > 0.3); the draw must stay inside [a, b].
    const float v = a + (b - a) * Value();
    return Mathf::Clamp(v, Mathf::Min(a, b), Mathf::Max(a, b));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can overflow int: the full int range gives a span of 4294967295.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = (0U - span) % span;
    // For a span of 10 the limit is 6: draws 0 to 5 are repeated, leaving 4294967290 values, a
    // multiple of 10.
    std::uint32_t bits = NextBits();
    while (bits < limit) bits = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(a) + bits % span);
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes the order of the x, y and z draws.
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        // Points within 0.001 of the centre are redrawn, as they are too short to give a reliable
        // direction.
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Random::State Random::GetState() { return Generator(); }
void Random::SetState(const State& state) { Generator() = state; }

}  // namespace vl
