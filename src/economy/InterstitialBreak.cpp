/*
 * Makes one advert attempt per activation, counts it if shown, and deactivates its own object
 * without waiting for the advert to close, so that the next activation runs OnEnable again.
 */
#include "economy/InterstitialBreak.h"

#include "economy/AdvertWorldHold.h"
#include "platform/ads/Adverts.h"
#include "platform/core/Entity.h"

namespace vl {

VL_FIELDS(InterstitialBreak, breaksShown)

void InterstitialBreak::OnEnable() {
    AdvertProvider& ads = Adverts::Current();
    if (!ads.IsInitialized()) ads.Initialize();
    AdvertCallbacks callbacks;
    callbacks.onClosed = [] { Adverts::Current().Load(AdvertKind::Interstitial); };
    if (ShowHoldingTheWorld(AdvertKind::Interstitial, std::move(callbacks), *this)) ++breaksShown;
    entity().SetActive(false);
}

}  // namespace vl
