/*
 * Turns button presses on the options screen into stored settings and keeps the check boxes in
 * step with them. Each operation stores one choice through its owner (Captions, PlayerSettings or
 * HoldToggle) and then calls Show, which reads every setting back and redraws all the boxes. The
 * component keeps no copy of a choice, so the store must be written before Show runs.
 */
#include "flow/AccessOptions.h"

#include "audio/Captions.h"
#include "flow/OptionsWidgets.h"
#include "flow/PlayerSettings.h"
#include "player/movement/HoldToggle.h"

namespace vl {

VL_OPERATIONS(AccessOptions, CaptionsOn, CaptionsOff, ChooseScheme, CrouchHold, CrouchToggle, ScopeHold, ScopeToggle,
              PauseStopsTheGame, PauseOnlyShowsTheMenu)

namespace {
// ChooseScheme accepts 0 to 3, so this must grow with the list of schemes.
constexpr int kSchemes = 4;
}  // namespace

void AccessOptions::OnStart() { Show(); }

void AccessOptions::Show() {
    const auto mark = [this](const Ref<RawImage>& box, bool on) { optionswidgets::Mark(box, on, Checked, Unchecked); };
    const bool captions = Captions::Enabled();
    mark(captionsOn, captions);
    mark(captionsOff, !captions);
    const auto scheme = static_cast<std::size_t>(PlayerSettings::Scheme());
    // A box stands for the scheme at its position, so the order of schemeBoxes matters; a shorter
    // list is fine.
    for (std::size_t i = 0; i < schemeBoxes.size(); ++i) mark(schemeBoxes[i], i == scheme);
    mark(crouchHold, !HoldToggle::CrouchToggles());
    mark(crouchToggle, HoldToggle::CrouchToggles());
    mark(scopeHold, !HoldToggle::ScopeToggles());
    mark(scopeToggle, HoldToggle::ScopeToggles());
    mark(pauseStops, PlayerSettings::PauseStopsTheGame());
    mark(pauseShowsMenu, !PlayerSettings::PauseStopsTheGame());
}

void AccessOptions::CaptionsOn() {
    Captions::SetEnabled(true);
    Show();
}

void AccessOptions::CaptionsOff() {
    Captions::SetEnabled(false);
    Show();
}

void AccessOptions::ChooseScheme(int index) {
    // Checked before the cast, so an index such as 4 or -1 neither changes the store nor redraws.
    if (index < 0 || index >= kSchemes) return;
    PlayerSettings::StoreScheme(static_cast<ColourScheme>(index));
    Show();
}

void AccessOptions::CrouchHold() {
    HoldToggle::Store(HoldToggle::kCrouchKey, false);
    Show();
}

void AccessOptions::CrouchToggle() {
    HoldToggle::Store(HoldToggle::kCrouchKey, true);
    Show();
}

void AccessOptions::ScopeHold() {
    HoldToggle::Store(HoldToggle::kScopeKey, false);
    Show();
}

void AccessOptions::ScopeToggle() {
    HoldToggle::Store(HoldToggle::kScopeKey, true);
    Show();
}

void AccessOptions::PauseStopsTheGame() {
    PlayerSettings::StorePauseStopsTheGame(true);
    Show();
}

void AccessOptions::PauseOnlyShowsTheMenu() {
    PlayerSettings::StorePauseStopsTheGame(false);
    Show();
}

}  // namespace vl
