// A texture drawn over the rectangle as it is, with a choice of texture coordinates.
#pragma once

#include <string>

#include "platform/math/Vector4.h"
#include "platform/ui/Graphic.h"

namespace vl {

class RawImage : public Graphic {
    VL_COMPONENT_DERIVED(RawImage, Graphic)
public:
    std::string texture;                  // texture name for the renderer; empty draws a plain rectangle
    Vector4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture coordinates
};

}  // namespace vl
