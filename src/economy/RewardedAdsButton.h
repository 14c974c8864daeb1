// The game's side of the adverts in a scene: the rewards of the gold and money adverts, the buttons that
// start them through the advertising service, and the pacing of the interstitial breaks (every 120 s of
// game time from 60 s on, and at each death of the player).
#pragma once

#include "player/combat/CombatPartners.h"

namespace vl {

class RewardedAdsButton : public InterstitialSource {
    VL_COMPONENT(RewardedAdsButton)
public:
    static constexpr int kGoldReward = 20;
    static constexpr int kMoneyReward = 100;
    static constexpr float kFirstBreak = 60.0f;     // s of game time after the first tick
    static constexpr float kBreakPeriod = 120.0f;   // s between scheduled breaks
    static constexpr float kLoadDelay = 10.0f;      // s before the first interstitial is loaded

    Ref<Entity> BreakInterstitial;  // activating it starts an interstitial break

    // The reward events of the two rewarded adverts.
    void GoldAdFinish();
    void MoneyAdFinish();
    void InterstitialAd() override;
    void LoadAd();
    // The advert buttons: show a rewarded advert (loading one first when none is ready); its reward
    // comes once, however often the service reports it.
    void ShowGoldAd();
    void ShowMoneyAd();

    void OnStart() override;

private:
    void ShowRewarded(bool gold);
};

}  // namespace vl
