/*
 * Keeps the display boxes in step with PlayerSettings. Each handler stores its choice and then
 * calls Show, which reads the settings back and marks the boxes from them, so the boxes hold no
 * state of their own.
 */
#include "flow/DisplayOptions.h"

#include "flow/OptionsWidgets.h"
#include "flow/PlayerSettings.h"

namespace vl {

VL_OPERATIONS(DisplayOptions, ChooseFrameCap, VsyncOn, VsyncOff)

void DisplayOptions::OnStart() { Show(); }

void DisplayOptions::Show() {
    const int cap = PlayerSettings::FrameCap();
    // Stops at the shorter of the two lists, so a screen with fewer boxes than caps is fine.
    for (std::size_t i = 0; i < capBoxes.size() && i < PlayerSettings::kFrameCaps.size(); ++i)
        optionswidgets::Mark(capBoxes[i], PlayerSettings::kFrameCaps[i] == cap, Checked, Unchecked);
    const bool vsync = PlayerSettings::Vsync();
    optionswidgets::Mark(vsyncOn, vsync, Checked, Unchecked);
    optionswidgets::Mark(vsyncOff, !vsync, Checked, Unchecked);
}

void DisplayOptions::ChooseFrameCap(int index) {
    if (index < 0 || index >= static_cast<int>(PlayerSettings::kFrameCaps.size())) return;
    PlayerSettings::StoreFrameCap(PlayerSettings::kFrameCaps[static_cast<std::size_t>(index)]);
    Show();
}

void DisplayOptions::VsyncOn() {
    PlayerSettings::StoreVsync(true);
    Show();
}

void DisplayOptions::VsyncOff() {
    PlayerSettings::StoreVsync(false);
    Show();
}

}  // namespace vl
