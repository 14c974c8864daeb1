// A smoothed follow camera: chases a position object and looks at a target, once per physics step.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class CamFollow : public Component {
    VL_COMPONENT(CamFollow)
public:
    Ref<Entity> target;              // looked at; scene
    float smoothSpeed = 0.125f;      // fraction of the gap closed per step; default 0.125
    Ref<Entity> desiredPositionObj;  // position followed; scene

    void OnPhysicsStep() override;
};

}  // namespace vl
