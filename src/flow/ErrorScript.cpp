/*
 * Shows one of two panels with a message, blocks the pointer behind it and plays the matching
 * animation. Hide leaves the panels active and relies on the "RemoveError" state.
 */
#include "flow/ErrorScript.h"

namespace vl {

VL_FIELDS(ErrorScript, Yes, blockerAlpha)
VL_OPERATIONS(ErrorScript, ConfirmationMessage, Confirm, YesNoMessage, ChooseYes, ChooseNo)

void ErrorScript::ConfirmationMessage(const std::string& Message) { Show(Message, false); }

void ErrorScript::Confirm() { Hide(); }

void ErrorScript::YesNoMessage(const std::string& Message) {
    // Cleared before showing, so ChooseNo can simply hide the box and an unanswered question reads
    // as no.
    Yes = false;
    Show(Message, true);
}

void ErrorScript::ChooseYes() {
    Yes = true;
    Hide();
}

void ErrorScript::ChooseNo() { Hide(); }

void ErrorScript::Hide() {
    Block(false);
    PlayState("RemoveError");
}

void ErrorScript::Block(bool on) {
    if (!blocker) return;
    blocker->raycastTarget = on;
    blocker->color.a = on ? blockerAlpha : 0.0f;
}

void ErrorScript::Show(const std::string& message, bool yesNo) {
    if (ConfirmationUI) ConfirmationUI->SetActive(!yesNo);
    if (YesNoUI) YesNoUI->SetActive(yesNo);
    if (ErrorText) ErrorText->text = message;
    Block(true);
    PlayState("Error");
}

void ErrorScript::PlayState(const char* state) {
    if (anim) anim->Play(state);
}

}  // namespace vl
