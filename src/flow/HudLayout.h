// The text form of the on-screen control layout: per control its anchored x, anchored y and scale,
// each followed by ";".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector2.h"

namespace vl::hud {

struct Placement {
    Vector2 position;    // anchored position, interface units
    float scale = 1.0f;  // x scale; applied to x and y
};

// General decimal notation, up to 7 significant digits, '.' as the decimal mark.
[[nodiscard]] std::string FormatNumber(float value);
// A field that does not parse (or does not fit a float) reads as 0. Surrounding spaces are allowed.
[[nodiscard]] float ParseNumber(std::string_view field);

void AppendPlacement(std::string& layout, const Placement& placement);

// Placements for the first controls of a list of `controlCount`, stopping at the first control one
// of whose three fields is missing; an empty text gives none.
[[nodiscard]] std::vector<Placement> Parse(std::string_view layout, std::size_t controlCount);

// A round control as the player sees it, in any one unit (screen pixels).
struct Disc {
    Vector2 centre;
    float radius = 0.0f;
};

// The pairs (i < j, in list order) of controls that cover each other: closer than the sum of their
// radii by more than `tolerance`, so two controls set edge to edge do not count. Replaces `out`.
void FindOverlaps(std::span<const Disc> controls, float tolerance,
                  std::vector<std::pair<std::size_t, std::size_t>>& out);

}  // namespace vl::hud
