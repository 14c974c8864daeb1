// A bobbing menu decoration: moves up and down around its starting place.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class UIMove : public Component {
    VL_COMPONENT(UIMove)
public:
    float YMove = 0.0f;   // local units: bobbing amplitude
    float Speed = 10.0f;  // rad/s

    void OnStart() override;
    void OnFrame() override;

private:
    Vector3 pos;
    float angle = 0.0f;
};

}  // namespace vl
