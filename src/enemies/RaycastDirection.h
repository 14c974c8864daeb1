// A ray sensor on its own child object: the object's forward axis is the ray, cast on a repeat.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"

namespace vl {

class RaycastDirection : public Component {
    VL_COMPONENT(RaycastDirection)
public:
    ~RaycastDirection() override;

    // Starts true so a freshly spawned enemy stands on ground before its first cast.
    bool Obstruction = true;
    float dist = 1.0f;  // ray length
    LayerMask layer = LayerMask::Everything();
    Vector3 hitpoint;   // world point of the last hit

    // Repeats Check every `timer` seconds, the first run at once.
    void StartRaycast(float timer);
    void Check();
};

}  // namespace vl
