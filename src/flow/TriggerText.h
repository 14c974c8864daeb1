// A level's proximity caption: raises "On" on the caption's animator while the player's collider is
// inside the volume.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace vl {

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
