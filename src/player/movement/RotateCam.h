// Rolls an object towards a tilt proportional to the sideways input.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class RotateCam : public Component {
    VL_COMPONENT(RotateCam)
public:
    float smoothGun = 2.0f;   // follow rate, 1/s; default 2
    float tiltAngle = 30.0f;  // roll at full sideways input, degrees; default 30

    void OnFrame() override;
};

}  // namespace vl
