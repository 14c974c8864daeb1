// Heads for random points, so a run's trace depends on its seed.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class Wanderer : public Component {
    VL_COMPONENT(Wanderer)
public:
    float speed = 3.0f;         // metres per second
    float retargetTime = 0.75f;  // seconds between new targets, > 0
    float range = 5.0f;          // metres from the origin, on x and z
    Vector3 target;

    void OnStart() override;
    void OnFrame() override;
    void Retarget();
};

}  // namespace vl
