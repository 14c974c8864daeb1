// The ad-break object of a scene: each activation shows the interstitial advert that is loaded (none:
// nothing is shown) with the world held still behind it, loads the next one once it closes, and
// switches itself off again.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class InterstitialBreak : public Component {
    VL_COMPONENT(InterstitialBreak)
public:
    int breaksShown = 0;  // adverts this break object has shown, for the scene's trace

    void OnEnable() override;
};

}  // namespace vl
