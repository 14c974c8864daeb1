// The Arena as a player meets it: one enemy of each kind stands in it, spread over the spawn points
// away from the player; a killed one comes back a few seconds after its body is gone; the director's
// seam counts the enemies near the player, switches on those that come near again and drops money.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/ArenaScene.h"
#include "content/Content.h"
#include "content/EnemyTemplate.h"
#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "flow/Levelmanager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "support/TempFolder.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "world/AmmoBox.h"
#include "world/ArenaSpawner.h"

namespace vl {
namespace {

// Each test gets a fixture that opens a scratch store, loads the real arena scene into its own
// engine and finds the spawner in it. A test then either advances the engine in sixtieth-second
// frames or calls the spawner directly, and reads the result from the spawner's public state and
// from the entities in the scene. Tests that use the alive list first run some frames so that it
// is filled. A slot of that list keeps its kind, so index 3 there and in the table of kind names
// mean the same enemy.
constexpr float kFrame = 1.0f / 60.0f;

class ArenaTest : public ::testing::Test {
protected:
    ArenaTest() {
        Prefs::Open(scratch.path() + "/prefs.db");
        content::RegisterAll(engine);
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed load is recorded
        // here and the test body still runs.
        EXPECT_TRUE(engine.LoadNow(content::kArenaSceneName));
        spawner = Scene::Find<ArenaSpawner>();
    }
    ~ArenaTest() override { Prefs::Close(); }
    // Counts frames, not seconds: 60 make one second.
    void Run(int frames) { engine.RunFrames(frames, kFrame); }
    Entity& Player() const { return *Scene::Find<Levelmanager>()->PlayerMovement; }

    // Members are destroyed in reverse order after the destructor body, so the store closes first,
    // then the engine goes, and the folder last.
    test::TempFolder scratch;
    Engine engine;
    ArenaSpawner* spawner = nullptr;
};

TEST_F(ArenaTest, OneOfEachKindStandsInTheArenaSpreadAwayFromThePlayer) {
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(Scene::Find<Levelmanager>()->spawnmanager.Get(), spawner) << "enemies reach it through the hub";
    ASSERT_GE(spawner->spawnPoints.size(), 6u);
    Run(2);
    std::set<std::string> kinds;
    // A set keeps one entry per distinct x,z pair, so six enemies of which two shared a spawn
    // point would leave five entries and fail the size check.
    std::set<std::pair<float, float>> places;
    for (const Ref<Entity>& e : spawner->alive) {
        ASSERT_TRUE(e);
        kinds.insert(e->templateName());
        const Vector3 at = e->transform().position();
        places.insert({at.x, at.z});
        EXPECT_GT(Vector3::Distance(at, Player().transform().position()), spawner->minSpawnDistance);
    }
    EXPECT_EQ(kinds, std::set<std::string>(std::begin(content::kEnemyKindNames), std::end(content::kEnemyKindNames)));
    EXPECT_EQ(places.size(), 6u) << "each at its own spawn point";
    EXPECT_TRUE(spawner->IsDay());
}

TEST_F(ArenaTest, AKilledKindComesBackAFewSecondsAfterItsBodyIsGone) {
    Run(2);
    Entity* zombie = spawner->alive[3].Get();
    ASSERT_NE(zombie, nullptr);
    zombie->GetInChildren<EnemyHealth>(true)->Die();
    // Read after the kill, so the comeback alone has to account for the rise by one.
    const int before = spawner->spawned;
    // The extra 0.2 s is 12 frames past the moment the body goes. It has to stay shorter than
    // respawnDelay, or the kind would already be back at the next checks.
    Run(static_cast<int>((EnemyHealth::kBodyGoneDelay + 0.2f) / kFrame));
    EXPECT_FALSE(spawner->alive[3]) << "the body is gone";
    EXPECT_EQ(spawner->spawned, before) << "its kind waits";
    // The wait is already under way by up to those 12 frames, so the full delay and two frames
    // more are enough.
    Run(static_cast<int>(spawner->respawnDelay / kFrame) + 2);
    ASSERT_TRUE(spawner->alive[3]);
    EXPECT_EQ(spawner->spawned, before + 1);
    EXPECT_EQ(spawner->alive[3]->templateName(), content::kEnemyKindNames[3]);
    EXPECT_TRUE(spawner->alive[3]->GetInChildren<EnemyAI>(true)->ZombieEnemy);
    EXPECT_GT(Vector3::Distance(spawner->alive[3]->transform().position(), Player().transform().position()),
              spawner->minSpawnDistance);
}

TEST_F(ArenaTest, TheCountNearThePlayerFollowsTheEnemiesThere) {
    Run(2);
    Entity& player = Player();
    EnemyAI& rifle = *spawner->alive[1]->GetInChildren<EnemyAI>(true);
    EnemyAI& shovel = *spawner->alive[2]->GetInChildren<EnemyAI>(true);
    // Two enemies walk up to the player; the next count sees both, and none once they are gone again.
    const Vector3 p = player.transform().position();
    // Offsets of 3 m on both axes put each enemy about 4.2 m away on the ground; the later 15 m
    // offsets make it about 21 m.
    rifle.transform().SetPosition({p.x + 3.0f, 0.0f, p.z + 3.0f});
    shovel.transform().SetPosition({p.x - 3.0f, 0.0f, p.z + 3.0f});
    // Called directly, with no frame between the move and the count, so the enemies cannot walk
    // anywhere in the meantime.
    spawner->CountNearbyEnemies();
    EXPECT_EQ(spawner->enemiesAlerted, 2);
    rifle.transform().SetPosition({p.x + 15.0f, 0.0f, p.z + 15.0f});
    shovel.transform().SetPosition({p.x - 15.0f, 0.0f, p.z + 15.0f});
    spawner->CountNearbyEnemies();
    EXPECT_EQ(spawner->enemiesAlerted, 0);
}

TEST_F(ArenaTest, ASwitchedOffEnemyNearThePlayerIsSwitchedOnAgain) {
    Run(2);
    CheckEnable& check = *spawner->alive[0]->Get<CheckEnable>();
    check.Disable();
    Run(1);
    EXPECT_FALSE(check.prefab->activeSelf());
    // One whole period and two spare frames, so at least one switch-on pass falls inside the run
    // wherever the timer stood.
    Run(static_cast<int>(ArenaSpawner::kSwitchOnPeriod / kFrame) + 2);
    EXPECT_TRUE(check.IsEnabled);
    EXPECT_TRUE(check.prefab->activeSelf());
}

TEST_F(ArenaTest, MercenaryDropsAreMoneyOrOneTimeInFiveGold) {
    // The seed makes the draws repeatable. One in five of 500 is 100 gold, with a standard
    // deviation near 9, so the tolerance of 30 is wide.
    Random::SetSeed(7);
    for (int i = 0; i < 500; ++i) spawner->SpawnMoneyMercs({0.0f, 0.5f, static_cast<float>(i) * 0.1f});
    std::vector<AmmoBox*> drops;
    Scene::FindAll<AmmoBox>(drops, true);
    int golds = 0;
    std::set<int> amounts;
    for (const AmmoBox* box : drops) {
        if (box->IsGold) {
            ++golds;
            EXPECT_EQ(box->GoldAmmount, ArenaSpawner::kGoldAmount);
        } else {
            EXPECT_TRUE(box->IsMoney);
            amounts.insert(box->MoneyAmmount);
        }
    }
    EXPECT_EQ(drops.size(), 500u);
    EXPECT_NEAR(golds, 100, 30);
    // The set is sorted, so its ends are the smallest and largest amounts. Equality demands that
    // both limits were really drawn, not just respected.
    EXPECT_EQ(*amounts.begin(), ArenaSpawner::kMoneyMin);
    EXPECT_EQ(*amounts.rbegin(), ArenaSpawner::kMoneyMax);
}

TEST_F(ArenaTest, WithoutThePickupTemplatesADeathDropsNothingAndSaysNothing) {
    spawner->moneyTemplate = "NoMoney";
    spawner->goldTemplate = "NoGold";
    LogCapture log;
    // With gold one time in five, twenty calls have only about a 1 percent chance of never trying
    // the gold template.
    for (int i = 0; i < 20; ++i) spawner->SpawnMoneyMercs({0.0f, 0.5f, 0.0f});
    std::vector<AmmoBox*> drops;
    Scene::FindAll<AmmoBox>(drops, true);
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

// The player as it spawns in a play scene: the gun in its hand aims through its camera.
TEST_F(ArenaTest, ThePlayersGunHurtsAnEnemyInFrontOfIt) {
    Input::Install(engine);
    Run(30);
    Entity& player = Player();
    const Camera& cam = *player.GetInChildren<Camera>(true);
    EnemyAI& zombie = *spawner->alive[3]->GetInChildren<EnemyAI>(true);
    // The AI is switched off so that it does not walk the zombie out of the line of fire.
    zombie.SetEnabled(false);
    const Vector3 eye = cam.transform().position();
    // Four metres along +z from the eye, which relies on the player facing +z as it spawns.
    zombie.transform().SetPosition({eye.x, 0.0f, eye.z + 4.0f});
    Run(2);
    const float before = zombie.health->Health;
    Input::FeedKey(KeyCode::kG, true, InputFeed::Scripted);
    Run(1);
    Input::FeedKey(KeyCode::kG, false, InputFeed::Scripted);
    Run(1);
    EXPECT_LT(zombie.health->Health, before);
    // Input is reached through static functions, so its state is cleared here instead of being
    // left to the next test.
    Input::Reset();
}

}  // namespace
}  // namespace vl
