// What a fight makes and drops all the time, from the real templates: enemy bullets striking cover
// and leaving impacts. Once warmed up, making and dropping them touches the heap no more, alone or in
// a whole fight around a player who cannot die (where only a new high of bullets in flight at once,
// and of the contacts they make, takes storage the fight has not needed before).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "content/Content.h"
#include "content/EnemyTemplate.h"
#include "content/PlayerTemplate.h"
#include "content/ProjectileTemplates.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "player/combat/Bullet.h"
#include "player/combat/ImpactScript.h"
#include "player/combat/NewPlayer.h"
#include "support/AllocationCount.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kUnbeatable = 1.0e6f;  // health nobody in the fight can take away, yet a hit still shows

// Every kind but the exploding zombie, whose blast ends its own fight: two pistols, two rifles, a
// shovel, two zombies and a fast one, on a ring around the player with a wall behind him.
void BuildFight(Scene& scene) {
    content::AddSun(scene);
    content::AddBlock(scene, "Floor", {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f}, Color::white());
    content::AddBlock(scene, "Backstop", {0.0f, 2.0f, -3.0f}, {12.0f, 4.0f, 0.5f}, Color::white(), "Wall");
    Entity* player = Spawn(content::kPlayerTemplateName, {0.0f, 1.05f, 0.0f});
    ASSERT_NE(player, nullptr);
    content::AddRunFlow(scene, player);
    // He holds his ground: the blows and lunges would otherwise carry him off, out of the fight.
    player->Get<Rigidbody>()->constraints = RigidbodyConstraints::FreezePositionX |
                                            RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
    const char* kinds[] = {"PistolEnemy", "RifleEnemy", "PistolEnemy", "ShovelEnemy",
                           "Zombie",      "Zombie",     "FastZombie"};
    const int count = static_cast<int>(std::size(kinds));
    for (int i = 0; i < count; ++i) {
        const float angle = (-60.0f + 120.0f * static_cast<float>(i) / static_cast<float>(count - 1)) * Mathf::Deg2Rad;
        const float ring = i < 3 ? 12.0f : 7.0f;
        const Vector3 at{ring * std::sin(angle), 0.0f, ring * std::cos(angle)};
        Entity* enemy = Spawn(kinds[i], at, Quaternion::Euler(0.0f, angle * Mathf::Rad2Deg + 180.0f, 0.0f));
        ASSERT_NE(enemy, nullptr) << kinds[i];
        enemy->GetInChildren<EnemyAI>(true)->IsAlerted = true;
    }
}

class FightAllocationTest : public ::testing::Test {
protected:
    FightAllocationTest() {
        Prefs::Open(scratch.path() + "/prefs.db");
        Physics::ResetSettings();
        content::RegisterAll(engine);
        engine.sceneRegistry().Register("Fight", 91, BuildFight);
    }
    ~FightAllocationTest() override { Prefs::Close(); }

    // Keeps everyone alive: the player through the bullets and blows, the enemies through the
    // exploding zombie's stray blasts (there is none here, but a stray hit must not end the fight).
    void KeepAlive() {
        if (NewPlayer* vitals = Scene::Find<NewPlayer>()) vitals->Health = kUnbeatable;
        std::vector<EnemyHealth*> healths;
        Scene::FindAll<EnemyHealth>(healths);
        for (EnemyHealth* h : healths) h->Health = kUnbeatable;
    }

    test::TempFolder scratch;
    Engine engine;
};

TEST_F(FightAllocationTest, BulletsAndImpactsMadeAndDroppedEveryFrameAllocateNothingAfterWarmUp) {
    Entity& wall = engine.scene().CreateEntity("Wall");
    wall.SetTag("Wall");
    wall.transform().SetPosition({0.0f, 1.0f, 6.0f});
    wall.Add<BoxCollider>().size = {20.0f, 4.0f, 0.5f};
    // One bullet a frame towards the wall, from a spot that walks along it.
    auto fire = [](int frame) {
        const float x = static_cast<float>(frame % 20) * 0.5f - 5.0f;
        ASSERT_NE(Spawn(content::kEnemyBulletTemplate, {x, 1.0f, 0.0f}), nullptr);
    };
    for (int frame = 0; frame < 240; ++frame) {
        fire(frame);
        engine.RunFrames(1, kFrame);
    }
    int allocatingFrames = 0;
    std::size_t allocations = 0;
    std::size_t impacts = 0;
    std::vector<ImpactScript*> live;
    live.reserve(256);
    for (int frame = 240; frame < 840; ++frame) {
        const std::size_t count = bench::Allocations();
        fire(frame);
        engine.RunFrames(1, kFrame);
        const std::size_t made = bench::Allocations() - count;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        Scene::FindAll<ImpactScript>(live);
        impacts = std::max(impacts, live.size());
    }
    EXPECT_EQ(allocatingFrames, 0) << allocations << " allocations in 600 frames";
    EXPECT_GT(impacts, 10u);  // the bullets really struck the wall and left their impacts
}

TEST_F(FightAllocationTest, AWholeFightAllocatesOnlyForNewHighsOfWhatIsInFlight) {
    ASSERT_TRUE(engine.LoadNow("Fight"));
    engine.RunFrames(1, kFrame);
    KeepAlive();
    for (int frame = 0; frame < 1200; ++frame) engine.RunFrames(1, kFrame);

    NewPlayer* vitals = Scene::Find<NewPlayer>();
    ASSERT_NE(vitals, nullptr);
    int allocatingFrames = 0;
    std::size_t allocations = 0;
    int framesWithBullets = 0;
    int framesWithImpacts = 0;
    float damageTaken = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        const float before = vitals->Health;
        const std::size_t count = bench::Allocations();
        engine.RunFrames(1, kFrame);
        const std::size_t made = bench::Allocations() - count;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        damageTaken += before - vitals->Health;
        framesWithBullets += Scene::Find<Bullet>() != nullptr ? 1 : 0;
        framesWithImpacts += Scene::Find<ImpactScript>() != nullptr ? 1 : 0;
    }
    // Each bullet and impact made anew from the heap would be well over a thousand.
    EXPECT_LT(allocations, 60u) << "in " << allocatingFrames << " frames of 600";
    // The fight really went on while it was counted: shots flew and struck, blows landed.
    EXPECT_GT(framesWithBullets, 300);
    EXPECT_GT(framesWithImpacts, 100);
    EXPECT_GT(damageTaken, 50.0f);
    std::vector<EnemyHealth*> healths;
    Scene::FindAll<EnemyHealth>(healths);
    EXPECT_EQ(healths.size(), 7u);
    for (const EnemyHealth* h : healths) EXPECT_FALSE(h->Dead);
}

}  // namespace
}  // namespace vl
