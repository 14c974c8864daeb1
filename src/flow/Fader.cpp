#include "flow/Fader.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"

namespace vl {

VL_FIELDS(Fader, IsFading)
VL_OPERATIONS(Fader, Fade, StopFade)
VL_FIELDS(UIchange, NoFade)
VL_OPERATIONS(UIchange, ChangeUI, ChangeUIReverse, ChangeLevel, ChangeLevelReverse)

void Fader::OnStart() { anim = Get<Animator>(); }

void Fader::Fade() {
    IsFading = true;
    if (anim) anim->Play("FadeBlack", 0, 0.01f);
    // A fade started again runs its full second from now, not from the earlier start.
    Cancel("StopFade");
    Schedule("StopFade", kFadeLength);
}

void Fader::StopFade() { IsFading = false; }

void UIchange::ChangeUI() { Switch("ChangeLevel"); }
void UIchange::ChangeUIReverse() { Switch("ChangeLevelReverse"); }

void UIchange::Switch(const char* swap) {
    if (NoFade) {
        CallOperation(swap);
        return;
    }
    Fader* fader = scene().FindComponent<Fader>();
    if (fader == nullptr) {
        // A scene set up without its fader still lets the player move between screens.
        Log::Warn("UIchange: no Fader in the scene; switching screens without the fade");
        CallOperation(swap);
        return;
    }
    if (fader->IsFading) return;
    fader->Fade();
    Schedule(swap, kSwapDelay);
}

void UIchange::ChangeLevel() {
    if (oldUI) oldUI->SetActive(false);
    if (newUI) newUI->SetActive(true);
}

void UIchange::ChangeLevelReverse() {
    if (oldUI) oldUI->SetActive(true);
    if (newUI) newUI->SetActive(false);
}

void FadeImage::OnStart() {
    image = Get<Image>();
    if (image) image->raycastTarget = false;
}

void FadeImage::OnAfterFrame() {
    if (!image || !driver) return;
    image->color.a = Mathf::Clamp01(driver->transform().localPosition().x);
}

}  // namespace vl
