// The upper-body pivot: turns towards a requested rotation or point, otherwise eases back to rest, and
// counter-moves the hands against the camera shake.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class TopRotate : public Component {
    VL_COMPONENT(TopRotate)
public:
    bool isrotate = false;
    bool isrotatetowardspoint = false;
    bool ismovetowardsposition = false;
    Quaternion targetrotation;  // world
    Vector3 targetlookat;       // world point
    Vector3 targetmove;         // local position
    float RotationSpeed = 2.0f;  // 1/s growth of the turn's interpolation factor; scene
    float ReturnSpeed = 5.0f;    // 1/s easing back to rest; scene
    Ref<Entity> TopShake;        // the hands' shake pivot; scene
    bool HandsWillShake = false;

    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    float t = 0.0f;
    Ref<Entity> shake_;
};

}  // namespace vl
