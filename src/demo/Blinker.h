// Switches its child "Lamp" on and off from a routine.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Blinker : public Component {
    VL_COMPONENT(Blinker)
public:
    float interval = 0.5f;  // seconds per state, > 0
    bool lit = true;
    int toggles = 0;

    void OnStart() override;

private:
    Routine Blink();
};

}  // namespace vl
