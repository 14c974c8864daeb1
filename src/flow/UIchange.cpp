/*
 * Swaps two menu screens, either at once or in the middle of a fade. The public operations pass
 * the name of the swap to Switch, which calls it directly or schedules it by that name.
 */
#include "flow/UIchange.h"

#include "flow/Fader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace vl {

VL_FIELDS(UIchange, NoFade)
VL_OPERATIONS(UIchange, ChangeUI, ChangeUIReverse, ChangeLevel, ChangeLevelReverse)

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
    // A press during a running fade is dropped, so a second swap is not scheduled on top of the
    // first.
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

}  // namespace vl
