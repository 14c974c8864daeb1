// Driven by input: steers along x with the horizontal axis and counts jumps.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Rover : public Component {
    VL_COMPONENT(Rover)
public:
    float speed = 4.0f;  // metres per second at full steer
    float steer = 0.0f;  // the raw horizontal axis this frame, -1..1
    bool jumping = false;
    int jumps = 0;

    void OnFrame() override;
};

}  // namespace vl
