// The menu's fade to black: plays its animator's "FadeBlack" and reports the fade for a second.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace vl {

class Fader : public Component {
    VL_COMPONENT(Fader)
public:
    static constexpr float kFadeLength = 1.0f;  // s of game time

    bool IsFading = false;

    void OnStart() override;
    void Fade();
    void StopFade();

private:
    Ref<Animator> anim;
};

}  // namespace vl
