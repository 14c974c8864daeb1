// The menu's message box: an acknowledge panel or a yes/no panel over one message text.
#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vl {

class ErrorScript : public Component {
    VL_COMPONENT(ErrorScript)
public:
    Ref<Text> ErrorText;
    Ref<Animator> anim;  // states "Error" (show) and "RemoveError" (hide)
    Ref<Entity> ConfirmationUI;
    Ref<Entity> YesNoUI;
    // Optional full-screen image behind the box: while a message shows it dims the screen and
    // catches the pointer, so nothing behind the box can be pressed.
    Ref<Image> blocker;
    float blockerAlpha = 0.6f;  // 0..1, opacity of the dimming while shown
    bool Yes = false;  // the answer to the last yes/no message

    void ConfirmationMessage(const std::string& Message);
    void Confirm();
    void YesNoMessage(const std::string& Message);
    void ChooseYes();
    void ChooseNo();

private:
    void Show(const std::string& message, bool yesNo);
    void PlayState(const char* state);
    void Hide();
    void Block(bool on);
};

}  // namespace vl
