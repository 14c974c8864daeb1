// Scrolls the custom level list one entry at a time and hides entries outside the visible area (the
// interface draws no clipping).
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace vl {

class LevelListScroller : public Component {
    VL_COMPONENT(LevelListScroller)
public:
    Ref<RectTransform> content;   // the list, anchored to the top of the visible area
    float visibleHeight = 600.0f;  // canvas units
    float entryHeight = 260.0f;    // canvas units
    float step = 300.0f;           // canvas units per press

    void OnEnable() override;
    void OnAfterFrame() override;
    void ScrollUp();
    void ScrollDown();

private:
    [[nodiscard]] float MaxOffset() const;
};

}  // namespace vl
