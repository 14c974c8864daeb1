// Any text as a stored control layout: parsing stops cleanly, and what it reads writes back and
// reads again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/HudLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t controls = size == 0 ? 0 : data[0] % 16;
    const auto placements = vl::hud::Parse(text, controls);
    if (placements.size() > controls) std::abort();
    std::string written;
    for (const auto& p : placements) vl::hud::AppendPlacement(written, p);
    const auto again = vl::hud::Parse(written, controls);
    if (again.size() != placements.size()) std::abort();
    for (std::size_t i = 0; i < again.size(); ++i) {
        // Seven significant digits keep a float within one part in a million.
        const float tolerance = 1e-6f;
        auto near = [&](float a, float b) {
            if (a == b) return true;  // infinities too: their difference is NaN
            if (a != a || b != b) return (a != a) == (b != b);
            const float m = std::max(std::abs(a), std::abs(b));
            return std::abs(a - b) <= tolerance * (m > 1.0f ? m : 1.0f);
        };
        if (!near(again[i].position.x, placements[i].position.x) ||
            !near(again[i].position.y, placements[i].position.y) || !near(again[i].scale, placements[i].scale))
            std::abort();
    }
    (void)vl::hud::ParseNumber(text);
    return 0;
}
