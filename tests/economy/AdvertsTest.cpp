// Rewarded adverts and interstitial breaks in the Range: one reward per completed advert however the
// service reports it, none for one cut short, breaks at 60 s and every 120 s after and at each death.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/AdMenu.h"
#include "economy/InterstitialBreak.h"
#include "economy/RewardedAdsButton.h"
#include "economy/ShopFixture.h"
#include "flow/Levelmanager.h"
#include "platform/ads/Adverts.h"
#include "platform/ads/LocalAdvertProvider.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace vl::testing {
namespace {

// A service that is always ready, records what it was asked, and reports a reward as often as told.
class RecordingAdverts : public AdvertProvider {
public:
    struct Call {
        char what;  // 'L' load, 'S' show
        AdvertKind kind;
        float at;   // game seconds
    };
    void Initialize() override { initialized = true; }
    [[nodiscard]] bool IsInitialized() const override { return initialized; }
    void Load(AdvertKind kind) override { calls.push_back({'L', kind, Time::Now()}); }
    [[nodiscard]] bool IsLoaded(AdvertKind /*kind*/) const override { return true; }
    bool Show(AdvertKind kind, AdvertCallbacks callbacks) override {
        calls.push_back({'S', kind, Time::Now()});
        for (int i = 0; i < rewardReports; ++i)
            if (callbacks.onReward) callbacks.onReward();
        if (callbacks.onClosed) callbacks.onClosed();
        return true;
    }
    [[nodiscard]] bool IsShowing() const override { return false; }

    [[nodiscard]] std::vector<float> ShownAt(AdvertKind kind) const {
        std::vector<float> at;
        for (const Call& c : calls)
            if (c.what == 'S' && c.kind == kind) at.push_back(c.at);
        return at;
    }

    bool initialized = false;
    int rewardReports = 1;
    std::vector<Call> calls;
};

class AdvertTest : public ShopTest {
protected:
    ~AdvertTest() override { Adverts::SetProvider(nullptr); }
    RecordingAdverts& Record() {
        auto provider = std::make_unique<RecordingAdverts>();
        RecordingAdverts& r = *provider;
        Adverts::SetProvider(std::move(provider));
        return r;
    }
    RewardedAdsButton& adverts() const { return *Scene::Current().Find<RewardedAdsButton>(true); }
};

TEST_F(AdvertTest, TwoGoldRewardsFromNothingShowFortyGold) {
    Play();
    adverts().GoldAdFinish();
    adverts().GoldAdFinish();
    EXPECT_EQ(Prefs::GetInt("Gold"), 40);
    EXPECT_EQ(shop().goldString->text, "40G");
}

TEST_F(AdvertTest, AMoneyRewardWithTheScreenClosedStoresItAndShowsTheBalance) {
    Prefs::SetInt("Money", 5);
    Play();
    ASSERT_FALSE(shop().InventoryUI->activeSelf());
    adverts().MoneyAdFinish();
    EXPECT_EQ(Prefs::GetInt("Money"), 105);
    EXPECT_TRUE(shop().MoneyScreen->activeSelf());
    EXPECT_EQ(shop().moneyString->text, "105$");
}

TEST_F(AdvertTest, ACompletedAdvertPaysOnceEvenWhenTheServiceReportsItTwice) {
    RecordingAdverts& ads = Record();
    ads.rewardReports = 2;
    Play();
    adverts().ShowMoneyAd();
    EXPECT_EQ(Prefs::GetInt("Money"), 100);
    adverts().ShowGoldAd();  // a second advert is a second reward
    EXPECT_EQ(Prefs::GetInt("Gold"), 20);
    ads.rewardReports = 0;  // skipped
    adverts().ShowGoldAd();
    EXPECT_EQ(Prefs::GetInt("Gold"), 20);
}

TEST_F(AdvertTest, TheLocalAdvertPaysWhenItsCountdownEndsAndNothingWhenCutShort) {
    Adverts::SetProvider(std::make_unique<LocalAdvertProvider>(1.0f));
    Play();
    adverts().ShowMoneyAd();
    ASSERT_TRUE(Adverts::Current().IsShowing());
    Run(30);
    EXPECT_EQ(Prefs::GetInt("Money"), 0);  // still counting down
    Run(40);
    EXPECT_FALSE(Adverts::Current().IsShowing());
    EXPECT_EQ(Prefs::GetInt("Money"), 100);

    adverts().ShowGoldAd();
    Run(10);
    Play();  // the scene changes under the advert: it closes unfinished
    EXPECT_FALSE(Adverts::Current().IsShowing());
    Run(90);
    EXPECT_EQ(Prefs::GetInt("Gold"), 0);
}

// Nothing in play moves behind an advert; a rewarded one opened from the shop counts down to its reward
// while the shop holds the world, and closing leaves the shop's hold in place.
TEST_F(AdvertTest, AnAdvertHoldsTheWorldStillUntilItClosesAndKeepsNoOtherHoldOpen) {
    Adverts::SetProvider(std::make_unique<LocalAdvertProvider>(1.0f));
    Play();
    const Levelmanager& hub = *Scene::Current().Find<Levelmanager>();
    Adverts::Current().Load(AdvertKind::Interstitial);
    adverts().InterstitialAd();
    ASSERT_TRUE(Adverts::Current().IsShowing());
    const float clock = hub.TimeTaken;
    Run(30);
    EXPECT_TRUE(Scene::Current().worldPaused());
    EXPECT_EQ(hub.TimeTaken, clock) << "the run clock counted behind the advert";
    Run(40);
    EXPECT_FALSE(Adverts::Current().IsShowing());
    EXPECT_FALSE(Scene::Current().worldPaused());
    Run(2);
    EXPECT_GT(hub.TimeTaken, clock);

    Tap(KeyCode::kZ);
    adverts().ShowMoneyAd();
    Run(70);
    EXPECT_FALSE(Adverts::Current().IsShowing()) << "the advert stalled under the open shop";
    EXPECT_EQ(Prefs::GetInt("Money"), 100);
    EXPECT_TRUE(Scene::Current().worldPaused()) << "the shop is still open";
    shop().CloseInventory();
    EXPECT_FALSE(Scene::Current().worldPaused());
}

TEST_F(AdvertTest, BreaksComeAtSixtyAndEveryHundredTwentySecondsAndAtADeath) {
    RecordingAdverts& ads = Record();
    Play();
    const float start = Time::Now();
    // Coarse frames: only the schedule's times matter here.
    constexpr float kCoarse = 0.05f;
    engine.RunFrames(600, kCoarse);
    NewPlayer& vitals = *Scene::Current().Find<Levelmanager>()->newplayer;
    vitals.TakeDamage(vitals.Health + 1.0f);
    engine.RunFrames(3200, kCoarse);
    std::vector<float> breaks = ads.ShownAt(AdvertKind::Interstitial);
    for (float& at : breaks) at -= start;
    ASSERT_EQ(breaks.size(), 3u);
    EXPECT_NEAR(breaks[0], 30.0f, 0.1f);   // the death
    EXPECT_NEAR(breaks[1], 60.0f, 0.1f);
    EXPECT_NEAR(breaks[2], 180.0f, 0.1f);
    // The first interstitial is loaded 10 s in.
    bool loaded = false;
    for (const RecordingAdverts::Call& c : ads.calls)
        if (c.what == 'L' && c.kind == AdvertKind::Interstitial && std::abs(c.at - start - 10.0f) < 0.1f) loaded = true;
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Scene::Current().Find<InterstitialBreak>(true)->breaksShown, 3);
}

TEST_F(AdvertTest, TheMenuLoadsARewardedAdvertAndThenAnInterstitial) {
    RecordingAdverts& ads = Record();
    Play();
    Entity& e = Scene::Current().CreateEntity("AdMenu");
    e.Add<AdMenu>().LoadAds();
    ASSERT_GE(ads.calls.size(), 2u);
    const RecordingAdverts::Call& first = ads.calls[ads.calls.size() - 2];
    const RecordingAdverts::Call& second = ads.calls.back();
    EXPECT_EQ(first.kind, AdvertKind::Rewarded);
    EXPECT_EQ(second.kind, AdvertKind::Interstitial);
}

}  // namespace
}  // namespace vl::testing
