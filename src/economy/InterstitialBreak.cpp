#include "economy/InterstitialBreak.h"

#include "platform/ads/Adverts.h"
#include "platform/core/Entity.h"

namespace vl {

VL_FIELDS(InterstitialBreak, breaksShown)

void InterstitialBreak::OnEnable() {
    AdvertProvider& ads = Adverts::Current();
    if (!ads.IsInitialized()) ads.Initialize();
    AdvertCallbacks callbacks;
    callbacks.onClosed = [] { Adverts::Current().Load(AdvertKind::Interstitial); };
    if (ads.Show(AdvertKind::Interstitial, std::move(callbacks))) ++breaksShown;
    entity().SetActive(false);
}

}  // namespace vl
