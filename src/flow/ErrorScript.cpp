#include "flow/ErrorScript.h"

namespace vl {

VL_FIELDS(ErrorScript, Yes)
VL_OPERATIONS(ErrorScript, ConfirmationMessage, Confirm, YesNoMessage, ChooseYes, ChooseNo)

void ErrorScript::ConfirmationMessage(const std::string& Message) { Show(Message, false); }

void ErrorScript::Confirm() { PlayState("RemoveError"); }

void ErrorScript::YesNoMessage(const std::string& Message) {
    Yes = false;
    Show(Message, true);
}

void ErrorScript::ChooseYes() {
    Yes = true;
    PlayState("RemoveError");
}

void ErrorScript::ChooseNo() { PlayState("RemoveError"); }

void ErrorScript::Show(const std::string& message, bool yesNo) {
    if (ConfirmationUI) ConfirmationUI->SetActive(!yesNo);
    if (YesNoUI) YesNoUI->SetActive(yesNo);
    if (ErrorText) ErrorText->text = message;
    PlayState("Error");
}

void ErrorScript::PlayState(const char* state) {
    if (anim) anim->Play(state);
}

}  // namespace vl
