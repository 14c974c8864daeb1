// A sprite or plain coloured rectangle, optionally partly filled (bars, cool-down dials).
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace vl {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left/Right. Vertical: Bottom/Top. Radial: the edge the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
    VL_COMPONENT_DERIVED(Image, Graphic)
public:
    std::string sprite;  // texture name for the renderer; empty draws a plain rectangle
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;  // 0..1
    bool fillClockwise = true;
};

}  // namespace vl
