// Menu screen switching: swaps two screens, at once or behind the scene's Fader.
#pragma once

#include "platform/core/Component.h"

namespace vl {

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

}  // namespace vl
