// Bloom image pass on a camera's entity: bright parts of the image glow while it is enabled.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Bloom : public Component {
    VL_COMPONENT(Bloom)
public:
    float intensity = 0.8f;  // added glow multiplier, >= 0
    float threshold = 0.7f;  // luminance where glow starts, [0, 1]
};

}  // namespace vl
