/*
 * Drives the local advert provider through load, show, countdown and close, stepping an engine by
 * hand and comparing the recorded callbacks with an exact list. Show needs an earlier Load of the
 * same kind, and frames then run the countdown down. A last test swaps the provider that the
 * registry hands out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/Adverts.h"
#include "platform/ads/LocalAdvertProvider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace vl {
namespace {

constexpr float kDt = 0.1f;

class LocalAdverts : public ::testing::Test {
protected:
    // Both callbacks append to one list, so comparing it checks order and count together. They
    // capture the fixture, which has to outlive the advert.
    AdvertCallbacks Record() {
        return {[this] { events.emplace_back("reward"); }, [this] { events.emplace_back("closed"); }};
    }
    Engine engine;
    LocalAdvertProvider ads{3.0f};
    std::vector<std::string> events;
};

TEST_F(LocalAdverts, RewardedAdvertRewardsThenClosesAfterItsCountdownInRealTime) {
    ads.Initialize();
    ads.Load(AdvertKind::Rewarded);
    ASSERT_TRUE(ads.IsLoaded(AdvertKind::Rewarded));
    Time::SetScale(0.0f);  // a paused game does not hold the advert up
    ASSERT_TRUE(ads.Show(AdvertKind::Rewarded, Record()));
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsLoaded(AdvertKind::Rewarded)) << "each loaded advert shows once";

    // 0.5 s of the 3 s have passed, and the 2.5 s left are shown as "3".
    engine.RunFrames(5, kDt);
    UiDrawList list;
    BuildUiDrawList(engine.scene(), list);
    bool countdownShown = false;
    for (const UiDrawCommand& c : list.commands)
        countdownShown |= c.kind == UiDrawKind::Text && list.StringOf(c) == "3";
    EXPECT_TRUE(countdownShown) << "the screen counts down in whole seconds";
    EXPECT_TRUE(events.empty());

    // 31 frames in total make 3.1 s, a step beyond the countdown so that float rounding at 3.0
    // does not matter.
    engine.RunFrames(26, kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
    engine.RunFrames(3, kDt);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(events.size(), 2u) << "callbacks run once";
    Time::SetScale(1.0f);
}

TEST_F(LocalAdverts, InterstitialOnlyCloses) {
    ads.Load(AdvertKind::Interstitial);
    ASSERT_TRUE(ads.Show(AdvertKind::Interstitial, Record()));
    // 3.5 s, well past the 3 s countdown.
    engine.RunFrames(35, kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

TEST_F(LocalAdverts, NothingShowsUnlessLoadedAndOneAtATime) {
    EXPECT_FALSE(ads.Show(AdvertKind::Rewarded, Record()));
    ads.Load(AdvertKind::Rewarded);
    ads.Load(AdvertKind::Interstitial);
    ASSERT_TRUE(ads.Show(AdvertKind::Rewarded, Record()));
    EXPECT_FALSE(ads.Show(AdvertKind::Interstitial, Record()));
    // The refused Show must not use up the loaded interstitial.
    EXPECT_TRUE(ads.IsLoaded(AdvertKind::Interstitial));
    engine.RunFrames(35, kDt);
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
}

TEST_F(LocalAdverts, AdvertCutShortByASceneChangeClosesWithoutReward) {
    ads.Load(AdvertKind::Rewarded);
    ASSERT_TRUE(ads.Show(AdvertKind::Rewarded, Record()));
    engine.RunFrames(5, kDt);
    // No frame runs after this, so "closed" has to arrive during the destruction itself.
    engine.scene().DestroyAll();
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(ads.IsShowing());
}

TEST(AdvertRegistry, DefaultsToTheLocalProviderAndTakesAnother) {
    AdvertProvider& first = Adverts::Current();
    EXPECT_NE(dynamic_cast<LocalAdvertProvider*>(&first), nullptr);
    auto mine = std::make_unique<LocalAdvertProvider>(1.0f);
    AdvertProvider* raw = mine.get();
    // Moving the pointer keeps the object at the same address, so raw can still identify it.
    Adverts::SetProvider(std::move(mine));
    EXPECT_EQ(&Adverts::Current(), raw);
    Adverts::SetProvider(nullptr);
}

}  // namespace
}  // namespace vl
