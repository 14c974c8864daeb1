// The interface as plain drawing commands for the renderer: window pixels with the origin at the
// top left and y down (as the renderer's draw lists expect), in back-to-front order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace vl {

class Scene;

enum class UiDrawKind : std::uint8_t {
    Rect,          // filled rectangle [min, max]
    TexturedRect,  // texture over [min, max] with texture coordinates [uvMin, uvMax]
    Text,          // one line of text; `min` is its top-left corner, clipped to [clipMin, clipMax]
    Circle,        // `min` is the centre, `radius`; filled unless `thickness` > 0
    TriangleFan    // filled triangles (points[first], points[first+i], points[first+i+1]) of `pointCount` points
};

enum class UiTextAlign : std::uint8_t { Left, Center, Right };

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Rect;
    Color color;
    Vector2 min;
    Vector2 max;
    Vector2 uvMin{0.0f, 0.0f};
    Vector2 uvMax{1.0f, 1.0f};
    Vector2 clipMin;  // every command is clipped to this rectangle
    Vector2 clipMax;
    float fontSize = 0.0f;  // pixels
    float radius = 0.0f;
    float thickness = 0.0f;
    UiTextAlign align = UiTextAlign::Left;  // informative: `min` already holds the aligned position
    std::uint32_t stringOffset = 0;  // text or texture name in `UiDrawList::strings`
    std::uint32_t stringLength = 0;
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

struct UiDrawList {
    std::vector<UiDrawCommand> commands;
    std::vector<Vector2> points;  // triangle fans
    std::string strings;          // every text and texture name, back to back
    Vector2 screenSize;

    // The text of a Text command or the texture name of a TexturedRect command.
    [[nodiscard]] std::string_view StringOf(const UiDrawCommand& c) const {
        return std::string_view(strings).substr(c.stringOffset, c.stringLength);
    }
    // Keeps the capacity, so a steady interface allocates nothing per frame.
    void Clear() {
        commands.clear();
        points.clear();
        strings.clear();
    }
};

// Measures one line of text at a pixel font size: width and line height in pixels. The renderer
// installs its font's measure; without one an approximation serves (headless runs and tests).
using TextMeasureFunction = std::function<Vector2(std::string_view utf8, float fontSize)>;
void SetTextMeasure(TextMeasureFunction measure);
[[nodiscard]] Vector2 MeasureText(std::string_view utf8, float fontSize);
// The built-in approximation: every character half the font size wide, lines one font size high.
[[nodiscard]] Vector2 ApproximateTextSize(std::string_view utf8, float fontSize);

// Lays out every active root canvas of the scene and appends its drawing, canvases by ascending
// sort order (ties in scene order), each canvas's elements parents first, siblings in order.
void BuildUiDrawList(Scene& scene, UiDrawList& out);

}  // namespace vl
