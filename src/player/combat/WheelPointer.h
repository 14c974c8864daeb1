// The ability wheel's visible pointer: a marker kept on a circle round the wheel's centre at the angle
// its parent (the wheel's pointer pivot) is turned to, so the player sees where the stick points
// before a sector lights up.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class WheelPointer : public Component {
    VL_COMPONENT(WheelPointer)
public:
    ~WheelPointer() override;

    float radius = 120.0f;  // canvas units from the wheel's centre

    void OnFrame() override;
};

}  // namespace vl
