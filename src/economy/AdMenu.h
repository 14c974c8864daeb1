// The menu's advert preloading: a rewarded and an interstitial advert are made ready ahead of use.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class AdMenu : public Component {
    VL_COMPONENT(AdMenu)
public:
    void LoadAds();
};

}  // namespace vl
