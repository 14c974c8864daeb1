// Turns about y at a steady rate.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Spinner : public Component {
    VL_COMPONENT(Spinner)
public:
    float speed = 90.0f;  // degrees per second; any sign
    float angle = 0.0f;   // degrees, [0, 360)

    void OnFrame() override;
};

}  // namespace vl
