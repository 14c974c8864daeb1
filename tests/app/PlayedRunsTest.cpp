// Runs a player makes, driven by the input scripts kept beside the content through the headless loop,
// judged by what the player would see: the finish screen and its time, a banner and a balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Headless.h"
#include "economy/WeaponManager.h"
#include "flow/LevelFinish.h"
#include "flow/Levelmanager.h"
#include "flow/RunHud.h"
#include "platform/core/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "world/ArenaSpawner.h"

namespace vl {
namespace {

class PlayedRun : public ::testing::Test {
protected:
    PlayedRun() {
        DataFolder::SetRoot(dir_.path());
        Prefs::Close();
    }
    ~PlayedRun() override { Prefs::Close(); }

    void Start(const char* scene, const char* script, std::uint64_t seed) {
        AppOptions options;
        options.headless = true;
        options.scene = scene;
        options.seed = seed;
        options.inputPath = std::string(VL_TEST_SOURCE_DIR) + "/src/content/" + script;
        std::string error;
        ASSERT_TRUE(run_.Start(options, error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(run_.Frame(out_));
    }
    Scene& scene() { return run_.engine().scene(); }
    std::string TextOf(const char* entity) {
        const Entity* e = scene().FindEntity(entity, true);
        const Text* t = e != nullptr ? e->Get<Text>() : nullptr;
        return t != nullptr ? t->text : "<no " + std::string(entity) + ">";
    }

private:
    test::TempFolder dir_;
    HeadlessRun run_;
    std::ostringstream out_;
};

// The run behind the review images: holding forward from the start, over every piece the seed laid, to
// the finish screen with the run's time; a runner who keeps going off the end comes back to the start.
TEST_F(PlayedRun, AGeneratedRunIsRunToItsFinishAndItsTimeShows) {
    Start("GeneratedRun", "course/generated-run.json", 7);
    const LevelFinish* finish = scene().FindComponent<LevelFinish>();
    const RunHud* hud = scene().FindComponent<RunHud>();
    const Levelmanager* lvl = scene().FindComponent<Levelmanager>();
    ASSERT_TRUE(finish && hud && lvl && lvl->PlayerMovement);
    const Transform& body = lvl->PlayerMovement->transform();
    int frames = 0;
    for (; frames < 60 * 60 && !hud->finished; ++frames) Frames(1);
    ASSERT_TRUE(hud->finished) << "ended at " << body.position().z << " of " << finish->transform().position().z;
    EXPECT_TRUE(finish->playerEntered());
    Frames(2);
    EXPECT_TRUE(scene().FindEntity("FinishScreen", true)->activeInHierarchy());
    // The clock ran from the start of play, half a second's fade included at most, to the finish.
    const float played = static_cast<float>(frames) * AppOptions::kDefaultFrameTime;
    EXPECT_GT(hud->finishTime, played - 1.0f);
    EXPECT_LE(hud->finishTime, played + 0.05f);
    // The screen's own line, as the player reads it.
    const Entity* screen = scene().FindEntity("FinishScreen", true);
    std::vector<Text*> texts;
    screen->GetAllInChildren<Text>(texts, true);
    const std::string expected = "Time " + RunHud::FormatTime(hud->finishTime);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Text* t) { return t->text == expected; }))
        << expected;

    // The script still holds forward: off the end of the finish floor, and back at the start.
    float lowest = body.position().y;
    for (int i = 0; i < 20 * 60; ++i) {
        Frames(1);
        lowest = std::min(lowest, body.position().y);
    }
    EXPECT_GT(lowest, -40.0f) << "fell past the kill volume";
    EXPECT_LT(body.position().z, finish->transform().position().z + 10.0f);
}

// Earning money as a player would in the Arena: the shovel mercenary shot down, a walk onto its drop, the
// green banner with the amount, and the shop opened with Z showing it as the balance.
TEST_F(PlayedRun, AKillInTheArenaPaysItsDropIntoTheBalanceTheShopShows) {
    Start("Arena", "arena/earn-money.json", 0);
    Frames(440);
    const int money = Prefs::GetInt("Money");
    EXPECT_GE(money, ArenaSpawner::kMoneyMin);
    EXPECT_LE(money, ArenaSpawner::kMoneyMax);
    EXPECT_EQ(TextOf("NotificationBanner"), "+" + std::to_string(money) + "$");
    Frames(40);
    const WeaponManager* shop = scene().FindComponent<WeaponManager>();
    ASSERT_TRUE(shop && shop->InventoryUI && shop->moneyString);
    EXPECT_TRUE(shop->InventoryUI->activeInHierarchy());
    EXPECT_EQ(shop->moneyString->text, std::to_string(money) + "$");
    EXPECT_TRUE(scene().worldPaused());
}

}  // namespace
}  // namespace vl
