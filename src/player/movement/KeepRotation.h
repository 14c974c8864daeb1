// Pins an object's world rotation to the one it had on its first tick.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace vl {

class KeepRotation : public Component {
    VL_COMPONENT(KeepRotation)
public:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    Quaternion rotation_;
};

}  // namespace vl
