// The director in the real city: the first tick fills it (never next to the player), and a night switch
// brings the night's population and look.
#include <gtest/gtest.h>

#include <vector>

#include "content/Content.h"
#include "content/OpenWorldScene.h"
#include "enemies/EnemyAI.h"
#include "flow/Levelmanager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"
#include "support/TempFolder.h"
#include "support/WorldCensus.h"
#include "world/AmmoBox.h"
#include "world/DayNightLook.h"
#include "world/SpawnManager.h"

namespace vl {
namespace {

// Loads the real city, lets the director fill it in a single frame, then forces nightfall and
// compares two censuses taken by Count. Mercenaries are tallied inside the enemy total, so the
// day's other enemies are the difference of the two. The nearest distance starts at 1000 and only
// shrinks, so it means something only when enemies were found, which the minimum of 40 ensures.
struct Population {
    int enemies = 0, mercs = 0, pickups = 0, nearest = 1000;
};

Population Count(const Vector3& player) {
    Population p;
    const std::vector<EnemyAI*> enemies = test::EnemiesInWorld();
    for (const EnemyAI* ai : enemies) {
        ++p.enemies;
        p.mercs += ai->PistolEnemy || ai->RifleEnemy || ai->MeleeEnemy ? 1 : 0;
        // The AI sits on a child of the spawned copy, so the distance is taken from the parent.
        // The cast drops the fraction: 19.9 m becomes 19 and fails the limit of 20.
        const Vector3 root = ai->transform().parent()->position();
        p.nearest = std::min(p.nearest, static_cast<int>(Vector3::Distance(root, player)));
    }
    const std::vector<AmmoBox*> pickups = test::PickupsInWorld();
    p.pickups = static_cast<int>(pickups.size());
    return p;
}

TEST(OpenWorldDirector, TheCityIsFilledAtTheFirstTickAndAgainAtNight) {
    test::TempFolder scratch;
    Prefs::Open(scratch.path() + "/prefs.db");
    {
        Physics::ResetSettings();
        Engine engine;
        content::RegisterAll(engine);
        LogCapture log;
        ASSERT_TRUE(engine.LoadNow(content::kOpenWorldSceneIndex));
        engine.RunFrames(1, 1.0f / 60.0f);
        SpawnManager* d = Scene::Find<SpawnManager>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Scene::Find<Levelmanager>()->spawnmanager.Get(), d);
        const Entity& player = *Scene::Find<Levelmanager>()->PlayerMovement;
        const Population day = Count(player.transform().position());
        EXPECT_GE(day.enemies, 40);
        EXPECT_GT(day.mercs, 0);
        // The number of money pickups already includes those in buildings, while ammunition in
        // buildings is a separate count and is added.
        EXPECT_EQ(day.pickups,
                  d->numberofAmmoBoxinBuilding + d->numberofAmmoBox + d->numberofMoney + d->numberofGold);
        EXPECT_GE(day.nearest, 20) << "none placed next to the player";
        for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warn) << line.text;

        // An empty timer ends the day at the next frame. The switch follows 1 s later, and 70
        // frames are about 1.17 s.
        d->dayTimer = 0.0f;
        engine.RunFrames(70, 1.0f / 60.0f);
        EXPECT_FALSE(d->isDay);
        const Population night = Count(player.transform().position());
        EXPECT_EQ(night.mercs, 0);
        EXPECT_GT(night.enemies, day.enemies - day.mercs);
        EXPECT_FALSE(d->look->isDay);
    }
    Prefs::Close();
}

}  // namespace
}  // namespace vl
