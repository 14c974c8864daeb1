/*
 * Initializes the advert service if needed, then requests both advert kinds, in that order.
 */
#include "economy/AdMenu.h"

#include "platform/ads/Adverts.h"

namespace vl {

VL_OPERATIONS(AdMenu, LoadAds)

void AdMenu::LoadAds() {
    AdvertProvider& ads = Adverts::Current();
    if (!ads.IsInitialized()) ads.Initialize();
    ads.Load(AdvertKind::Rewarded);
    ads.Load(AdvertKind::Interstitial);
}

}  // namespace vl
