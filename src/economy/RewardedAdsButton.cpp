#include "economy/RewardedAdsButton.h"

#include <memory>

#include "economy/AdvertWorldHold.h"
#include "economy/StoredCount.h"
#include "economy/WeaponManager.h"
#include "platform/ads/Adverts.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"

namespace vl {

VL_FIELDS(RewardedAdsButton, BreakInterstitial)
VL_OPERATIONS(RewardedAdsButton, GoldAdFinish, MoneyAdFinish, InterstitialAd, LoadAd, ShowGoldAd, ShowMoneyAd)

namespace {

// The reward is stored first; the balance panel shows it where the scene has a shop.
void Grant(const char* key, int amount) {
    AddStoredInt(key, amount);
    if (Scene::CurrentOrNull() == nullptr) return;
    if (WeaponManager* shop = Scene::Find<WeaponManager>(true)) shop->OpenMoneyScreen();
}

}  // namespace

void RewardedAdsButton::OnStart() {
    // The service is made now, at the scene's load, not in the middle of play when the first advert loads.
    AdvertProvider& ads = Adverts::Current();
    if (!ads.IsInitialized()) ads.Initialize();
    ScheduleRepeating("InterstitialAd", kFirstBreak, kBreakPeriod);
    Schedule("LoadAd", kLoadDelay);
}

void RewardedAdsButton::GoldAdFinish() { Grant("Gold", kGoldReward); }
void RewardedAdsButton::MoneyAdFinish() { Grant("Money", kMoneyReward); }

void RewardedAdsButton::InterstitialAd() {
    Entity* adBreak = BreakInterstitial.Get();
    if (adBreak == nullptr) return;
    // Activation is what starts a break, so one still marked active from the last is started anew.
    adBreak->SetActive(false);
    adBreak->SetActive(true);
}

void RewardedAdsButton::LoadAd() { Adverts::Current().Load(AdvertKind::Interstitial); }

void RewardedAdsButton::ShowGoldAd() { ShowRewarded(true); }
void RewardedAdsButton::ShowMoneyAd() { ShowRewarded(false); }

void RewardedAdsButton::ShowRewarded(bool gold) {
    AdvertProvider& ads = Adverts::Current();
    if (!ads.IsInitialized()) ads.Initialize();
    if (!ads.IsLoaded(AdvertKind::Rewarded)) ads.Load(AdvertKind::Rewarded);
    // One completed advert, one reward: a service that reports it twice is not paid twice, and the
    // reward stands even when this button's scene is gone by then.
    auto granted = std::make_shared<bool>(false);
    AdvertCallbacks callbacks;
    callbacks.onReward = [granted, gold] {
        if (*granted) return;
        *granted = true;
        if (gold) Grant("Gold", kGoldReward);
        else Grant("Money", kMoneyReward);
    };
    callbacks.onClosed = [] {
        // The next advert is made ready while the player looks at the reward.
        Adverts::Current().Load(AdvertKind::Rewarded);
    };
    ShowHoldingTheWorld(AdvertKind::Rewarded, std::move(callbacks), *this);
}

}  // namespace vl
