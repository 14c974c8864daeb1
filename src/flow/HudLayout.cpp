/*
 * Turns on-screen control placements into a ';' separated text and back, and finds controls that
 * cover each other. FormatNumber and ParseNumber are the two ends of the conversion, used by
 * AppendPlacement for writing and by Parse for reading. FindOverlaps works apart from the text, on
 * circles that its caller measures.
 */
#include "flow/HudLayout.h"

#include <charconv>
#include <system_error>

namespace vl::hud {

std::string FormatNumber(float value) {
    char buffer[48];
    // Seven significant digits with sign, mark and exponent need far fewer than 48 characters, so
    // the conversion cannot run out of room and result.ptr is the end of the text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

float ParseNumber(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return 0.0f;
    float value = 0.0f;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be consumed, so "1.5x" gives 0 and not 1.5.
    if (result.ec != std::errc() || result.ptr != field.data() + field.size()) return 0.0f;
    return value;
}

void AppendPlacement(std::string& layout, const Placement& placement) {
    layout += FormatNumber(placement.position.x);
    layout += ';';
    layout += FormatNumber(placement.position.y);
    layout += ';';
    layout += FormatNumber(placement.scale);
    layout += ';';
}

std::vector<Placement> Parse(std::string_view layout, std::size_t controlCount) {
    std::vector<Placement> out;
    if (layout.empty()) return out;
    std::vector<std::string_view> pieces;
    // Only the pieces the controls can use are kept, so a huge text costs no more than it offers.
    const std::size_t wanted = controlCount * 3;
    std::size_t start = 0;
    while (pieces.size() < wanted) {
        const std::size_t end = layout.find(';', start);
        if (end == std::string_view::npos) {
            pieces.push_back(layout.substr(start));
            // The text after the last ';' counts as a piece too: "1;2;3;" for two controls gives
            // four pieces, the last empty, and so one placement.
            break;
        }
        pieces.push_back(layout.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t k = 0; k < controlCount && 3 * k + 2 < pieces.size(); ++k) {
        out.push_back({{ParseNumber(pieces[3 * k]), ParseNumber(pieces[3 * k + 1])}, ParseNumber(pieces[3 * k + 2])});
    }
    return out;
}

void FindOverlaps(std::span<const Disc> controls, float tolerance,
                  std::vector<std::pair<std::size_t, std::size_t>>& out) {
    out.clear();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Disc& a = controls[i];
            const Disc& b = controls[j];
            if (a.radius <= 0.0f || b.radius <= 0.0f) continue;  // not laid out, or shrunk to nothing
            const float reach = a.radius + b.radius - tolerance;
            // Without the check for a positive reach, squaring would turn a negative one into a
            // false overlap. Radii 50 and 40 with tolerance 2 overlap below a distance of 88.
            if (reach > 0.0f && (a.centre - b.centre).sqrMagnitude() < reach * reach) out.emplace_back(i, j);
        }
    }
}

}  // namespace vl::hud
