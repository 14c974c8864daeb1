// Slides along x and reverses on a repeating named operation.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Shuttle : public Component {
    VL_COMPONENT(Shuttle)
public:
    float speed = 2.0f;   // metres per second, >= 0
    float period = 1.0f;  // seconds between turns, > 0
    int direction = 1;    // +1 or -1
    int turns = 0;

    void OnStart() override;
    void OnFrame() override;
    void Turn();
};

}  // namespace vl
