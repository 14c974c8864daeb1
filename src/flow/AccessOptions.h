// The Accessibility screen of the options: captions for the sounds that carry information, the
// colour scheme (standard or one of three colour-blind-safe ones), and hold or toggle for crouching
// and for the scope, and whether the pause menu holds the world. Stored at once; colours apply to what is built from then on.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RawImage.h"

namespace vl {

class AccessOptions : public Component {
    VL_COMPONENT(AccessOptions)
public:
    Ref<RawImage> captionsOn, captionsOff;
    std::vector<Ref<RawImage>> schemeBoxes;  // Standard, Protan, Deutan, Tritan
    Ref<RawImage> crouchHold, crouchToggle, scopeHold, scopeToggle, pauseStops, pauseShowsMenu;
    std::string Checked = "Checked", Unchecked = "Unchecked";

    void OnStart() override;

    void CaptionsOn();
    void CaptionsOff();
    void ChooseScheme(int index);  // ColourScheme's order; others are ignored
    void CrouchHold();
    void CrouchToggle();
    void ScopeHold();
    void ScopeToggle();
    void PauseStopsTheGame();
    void PauseOnlyShowsTheMenu();

private:
    void Show();
};

}  // namespace vl
