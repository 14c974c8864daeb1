// Menu screen switching behind a fade to black: the fader, the switcher and the fade overlay.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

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

// Swaps two screens, at once or behind the scene's Fader.
class UIchange : public Component {
    VL_COMPONENT(UIchange)
public:
    static constexpr float kSwapDelay = 0.5f;  // s: the swap happens while the screen is black

    Ref<Entity> oldUI;  // optional: screen to hide
    Ref<Entity> newUI;  // optional: screen to show
    bool NoFade = false;

    void ChangeUI();
    void ChangeUIReverse();
    void ChangeLevel();
    void ChangeLevelReverse();

private:
    void Switch(const char* swap);
};

// Sets its image's opacity from the local x position of `driver`, a transform that animation clips
// move (clips animate transforms only). The overlay never catches the pointer.
class FadeImage : public Component {
    VL_COMPONENT(FadeImage)
public:
    Ref<Entity> driver;

    void OnStart() override;
    void OnAfterFrame() override;

private:
    Ref<Image> image;
};

}  // namespace vl
