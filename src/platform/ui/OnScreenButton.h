// A touch button that holds a key code down while the finger that pressed it stays down. Only a
// finger that began on the button presses it; one sliding over it does not.
#pragma once

#include <string>

#include "platform/ui/OnScreenControl.h"

namespace vl {

class OnScreenButton : public OnScreenControl {
    VL_COMPONENT_DERIVED(OnScreenButton, OnScreenControl)
public:
    int keyCode = 0;     // the key code emitted while held (32 jump, 103 fire...)
    std::string label;   // drawn in the middle; may be empty
    std::string icon;    // texture name drawn over the button; may be empty
    float labelSize = 28.0f;  // canvas units
};

}  // namespace vl
