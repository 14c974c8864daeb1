// Menu decorations: a bobbing element and the proximity captions of the levels.
#pragma once

#include "platform/anim/Animator.h"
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

// Raises "On" on the caption's animator while the player's collider is inside the volume.
class TriggerText : public Component {
    VL_COMPONENT(TriggerText)
public:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void SetOn(Collider& other, bool on);

    Ref<Animator> anim;
};

}  // namespace vl
