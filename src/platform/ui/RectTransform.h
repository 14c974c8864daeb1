// Placement of an interface element inside its parent's rectangle: anchors, pivot, anchored position
// and size delta. Scale comes from the entity's Transform (x and y; z is ignored).
//
// Interface space is y up with the origin at the bottom left, like screen space. A canvas root's
// Transform is kept at the screen centre with the canvas scale, so the world position of any
// element's Transform is its pivot in screen pixels and can be copied between elements.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace vl {

// An axis-aligned rectangle; xMin/yMin is the bottom-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
    // Half-open on the far edges so two touching rectangles never both contain a point.
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    [[nodiscard]] static Rect Intersect(const Rect& a, const Rect& b);
    constexpr bool operator==(const Rect&) const = default;
};

class Canvas;

class RectTransform : public Component {
    VL_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};        // fraction of the parent rectangle, 0..1
    Vector2 anchorMax{0.5f, 0.5f};        // fraction of the parent rectangle, 0..1
    Vector2 pivot{0.5f, 0.5f};            // fraction of this rectangle, 0..1
    Vector2 anchoredPosition{0.0f, 0.0f}; // canvas units: pivot relative to the anchor reference point
    Vector2 sizeDelta{100.0f, 100.0f};    // canvas units: size minus the anchors' span

    // The rectangle in this element's own space, pivot at the origin (canvas units, before scale).
    [[nodiscard]] Rect rect() const { return rect_; }
    // The rectangle on screen in pixels (y up), with canvas and Transform scales applied.
    [[nodiscard]] Rect screenRect() const { return screenRect_; }
    // Pivot on screen in pixels (y up); equals transform().position() after layout.
    [[nodiscard]] Vector2 screenPivot() const { return screenPivot_; }
    // Product of the canvas scale and every Transform scale from the canvas down to this element.
    [[nodiscard]] Vector2 screenScale() const { return screenScale_; }
    [[nodiscard]] Canvas* canvas() const;

    // Convenience setters for the common cases.
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
    void SetAnchor(Vector2 both) { anchorMin = both; anchorMax = both; }
    // Stretches over the whole parent with the given insets (canvas units).
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // Moves the element so its pivot lands on a screen point (pixels, y up).
    void SetScreenPivot(Vector2 screenPoint);
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint) const { return screenRect_.Contains(screenPoint); }

    // Layout side: computes this element from its parent's results (see Canvas::Layout).
    void LayoutAsRoot(Vector2 screenSize, float canvasScale);
    void LayoutUnder(const RectTransform& parent);

private:
    void AdoptTransformEdits();
    void WriteTransform(Vector3 local);

    Rect rect_{};
    Rect screenRect_{};
    Vector2 screenPivot_{};
    Vector2 screenScale_{1.0f, 1.0f};
    Vector2 parentScreenScale_{1.0f, 1.0f};
    Vector3 writtenLocalPosition_{};
    bool wroteTransform_ = false;
};

}  // namespace vl
