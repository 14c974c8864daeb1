// Extra trigger volume of a sensor: reports any solid collider (or only tagged ones) into its parent sensor.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class DetectObstruction;

class DetectObsChild : public Component {
    VL_COMPONENT(DetectObsChild)
public:
    Ref<DetectObstruction> parent;  // nearest sensor on this object or above, found on the first tick

    void OnStart() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace vl
