// The one seedable random generator of a run, so headless runs repeat exactly.
#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace vl {

class Random {
public:
    static void SetSeed(std::uint64_t seed);
    [[nodiscard]] static std::uint64_t Seed();  // the last seed set; 0 before any
    // A real in [a, b]; either end may come up. Order of a and b does not matter.
    [[nodiscard]] static float Range(float a, float b);
    // An integer in [a, b); a when b <= a.
    [[nodiscard]] static int Range(int a, int b);
    [[nodiscard]] static float Value();  // [0, 1], both ends included
    [[nodiscard]] static Vector3 InsideUnitSphere();
    [[nodiscard]] static Vector3 OnUnitSphere();
    [[nodiscard]] static Vector2 InsideUnitCircle();
    [[nodiscard]] static std::uint32_t NextBits();

    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
    };
    [[nodiscard]] static State GetState();
    static void SetState(const State& state);
};

}  // namespace vl
