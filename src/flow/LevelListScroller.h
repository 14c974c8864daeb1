// Scrolls the custom level list (wheel, pointer or touch drag, arrow and page keys, the pad's d-pad,
// the Up/Down buttons), hides entries outside the visible area (the interface draws no clipping)
// and moves a scroll thumb along its track to show where the view is.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace vl {

class LevelListScroller : public Component {
    VL_COMPONENT(LevelListScroller)
public:
    Ref<RectTransform> content;    // the list, anchored to the top of the visible area
    Ref<RectTransform> indicator;  // the thumb, top-anchored in its track; hidden when all fits
    float visibleHeight = 600.0f;  // canvas units
    float entryHeight = 260.0f;    // canvas units
    float step = 300.0f;           // canvas units per press or wheel notch

    void OnEnable() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void ScrollUp();
    void ScrollDown();
    void ScrollBy(float canvasUnits);  // positive shows entries further down
    [[nodiscard]] float Offset() const;
    [[nodiscard]] float MaxOffset() const;

private:
    void Drag();
    static constexpr float kClickSlop = 12.0f;  // canvas units a press may move and still click
    bool dragging_ = false;
    bool clicksBlocked_ = false;
    float dragged_ = 0.0f;
};

}  // namespace vl
