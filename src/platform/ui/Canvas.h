// Root of an interface tree: how canvas units map to screen pixels, and the order canvases draw in.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace vl {

enum class CanvasScaleMode {
    ConstantPixelSize,  // one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize, // canvas units follow the reference resolution, blended by matchWidthOrHeight
    FitReference         // the whole reference area shows on any screen; the canvas grows along the longer side
};

class Canvas : public Component {
    VL_COMPONENT(Canvas)
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.0f, 1080.0f};  // canvas units of the full screen at scale 1
    // 0 matches the screen width to the reference, 1 the height; between blends the two in log space.
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // pixels per canvas unit in ConstantPixelSize mode, > 0
    int sortOrder = 0;         // higher draws on top and is hit first

    void OnCreate() override;

    // Pixels per canvas unit for a screen size.
    [[nodiscard]] float ComputeScale(Vector2 screenSize) const;
    [[nodiscard]] float scale() const { return scale_; }
    // A canvas below another canvas is laid out as part of the outer one.
    [[nodiscard]] bool isRoot() const;

    // Lays out every RectTransform below this canvas (entities without one inherit their parent's
    // rectangle). Uses Application::ScreenWidth/Height unless a size is given.
    void Layout();
    void Layout(Vector2 screenSize);

private:
    float scale_ = 1.0f;
};

}  // namespace vl
