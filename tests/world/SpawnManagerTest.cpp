// The open world's director in a tiny map of its own: a floor under the whole map, one "Bld" building,
// the player far outside the spawn area (unless a test puts them in it), and the real enemy and pickup
// templates. Passes are counted by kind, the clock is run frame by frame, the stored keys are read back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

#include "audio/AudioManager.h"
#include "content/Content.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "flow/Levelmanager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/Prefs.h"
#include "support/TempFolder.h"
#include "support/WorldCensus.h"
#include "world/AmmoBox.h"
#include "world/DayNightLook.h"
#include "world/PooledCopy.h"
#include "world/SpawnManager.h"

namespace vl {
namespace {

// Every test builds a small world through Start, which applies the test's tuning to a new
// director, loads the scene and runs the one frame in which the first pass fills it. Tests then
// change the director's public fields, call its passes directly or let its clock run, and check
// the outcome with a census, the captured log or the stored preferences. The engine can be
// replaced in the middle of a test while the store stays open, which is how a restart is played
// through. Counts drawn at random are checked within wide limits under a fixed seed.
constexpr float kFrame = 1.0f / 50.0f;
// The floor built by Start spans x from -8 to 312 and z from -305 to 125, so the player stands 75
// m past its edge.
const Vector3 kFarAway{150.0f, 0.0f, 200.0f};  // beyond the map's far edge: nothing spawns near
// With these values the building covers x from 130 to 170 and z from -120 to -80, and its flat
// roof lies at height 12.
constexpr float kBldX = 150.0f, kBldZ = -100.0f, kBldSize = 40.0f, kBldHeight = 12.0f;

// Records the switch a helicopter was sent with.
class FakeHelicopter : public HelicopterSortie {
    // Airdrop is inherited from HelicopterSortie; Helicopters() reads it to tell supply runs from
    // attacks.
    VL_COMPONENT(FakeHelicopter)
};

// Pickups are split by whether they lie on the roof of the one building. Fast zombies count as
// zombies, exploding ones have their own tally.
struct Census {
    int zombies = 0, exploding = 0, mercs = 0;
    int ammoInBld = 0, ammoElsewhere = 0, moneyInBld = 0, moneyElsewhere = 0, gold = 0;
    // Lets a test compare a whole census at once, as with Census{} for an empty world.
    bool operator==(const Census&) const = default;
};

// GoogleTest finds this operator and prints the counts when a comparison fails, in place of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Census& c) {
    return os << "{zombies " << c.zombies << ", exploding " << c.exploding << ", mercs " << c.mercs
              << ", ammo " << c.ammoInBld << "+" << c.ammoElsewhere << ", money " << c.moneyInBld << "+"
              << c.moneyElsewhere << ", gold " << c.gold << "}";
}

// The edges belong to the roof, and the height may be off by less than 1 cm, so pickups at the
// foot of the building do not count.
bool OnBldRoof(const Vector3& p) {
    return std::abs(p.x - kBldX) <= kBldSize / 2 && std::abs(p.z - kBldZ) <= kBldSize / 2 &&
           std::abs(p.y - kBldHeight) < 0.01f;
}

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest() {
        Prefs::Open(scratch.path() + "/prefs.db");
        NewEngine();
    }
    ~DirectorTest() override {
        // The engine goes while the store is still open. Left to the member's own destruction, it
        // would outlive the Close below.
        engine_.reset();
        Prefs::Close();
    }
    // A fresh engine stands for the next start of the application.
    void NewEngine() {
        // Assigning the new engine alone would build it while the old one still lives; the reset
        // makes sure the two never overlap.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        content::RegisterAll(engine());
        engine().templates().Register("TestHelicopter", [](Entity& e) { e.Add<FakeHelicopter>(); });
        // Each new engine starts from the same seed, so a restart within a test does not depend on
        // the draws made before it.
        Random::SetSeed(11);
    }
    Engine& engine() { return *engine_; }

    // Builds the map with the director set up by `setup`, the player standing at `playerAt`.
    SpawnManager& Start(const std::function<void(SpawnManager&)>& setup, const Vector3& playerAt = kFarAway) {
        // The builder holds setup by reference and is therefore good only while Start runs;
        // LoadNow calls it in time. The position is copied.
        engine().sceneRegistry().Register("TinyWorld", 77, [&, playerAt](Scene& scene) {
            content::AddBlock(scene, "Ground", {152.0f, -0.5f, -90.0f}, {320.0f, 1.0f, 430.0f},
                              Color::white());
            content::AddBlock(scene, "Bld_Tower", {kBldX, kBldHeight / 2, kBldZ},
                              {kBldSize, kBldHeight, kBldSize}, Color::white());
            Entity& player = scene.CreateEntity("Player");
            player.transform().SetPosition(playerAt);
            content::AddRunFlow(scene, &player);
            Entity& lamp = scene.CreateEntity("StreetLight");
            Entity& torch = scene.CreateEntity("Flashlight");
            SpawnManager& director = scene.CreateEntity("SpawnManager").Add<SpawnManager>();
            director.AttackHelicopter = "TestHelicopter";
            // A long day and an even longer event cycle keep nightfall and supply runs out of
            // tests that run for a few seconds.
            director.TimePerDay = 100.0f;
            director.EventsCycleTime = 1000.0f;
            director.Lights = {lamp};
            director.flashLight = torch;
            // Comes last so that a test can override any of the values above.
            setup(director);
        });
        EXPECT_TRUE(engine().LoadNow("TinyWorld"));
        engine().RunFrames(1, kFrame);  // the first pass runs at the director's first tick
        SpawnManager* director = Scene::Find<SpawnManager>();
        EXPECT_NE(director, nullptr);
        return *director;
    }
    // Rounds to the nearest frame, since a quotient such as 0.04 / 0.02 may come out just under 2
    // and truncation would lose a frame.
    void Run(float seconds) { engine().RunFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
    static Entity& Player() { return *Scene::Find<Levelmanager>()->PlayerMovement; }

    static Census Count() {
        Census c;
        const std::vector<EnemyAI*> enemies = test::EnemiesInWorld();
        for (const EnemyAI* ai : enemies) {
            // A destroyed entity may still be listed, and counting it would report enemies that a
            // pass has already removed.
            if (ai->entity().IsDestroyed()) continue;
            c.zombies += ai->ZombieEnemy || ai->FastZombieEnemy ? 1 : 0;
            c.exploding += ai->ZombieExplosionEnemy ? 1 : 0;
            c.mercs += ai->PistolEnemy || ai->RifleEnemy || ai->MeleeEnemy ? 1 : 0;
        }
        const std::vector<AmmoBox*> pickups = test::PickupsInWorld();
        for (const AmmoBox* box : pickups) {
            const bool inBld = OnBldRoof(box->transform().position());
            if (box->IsAmmo) (inBld ? c.ammoInBld : c.ammoElsewhere)++;
            if (box->IsMoney) (inBld ? c.moneyInBld : c.moneyElsewhere)++;
            if (box->IsGold) c.gold++;
        }
        return c;
    }
    static int Helicopters(bool airdrop) {
        std::vector<FakeHelicopter*> all;
        Scene::FindAll<FakeHelicopter>(all, true);
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](auto* h) { return h->Airdrop == airdrop; }));
    }

    test::TempFolder scratch;
    std::unique_ptr<Engine> engine_;
};

// By day these give 3 x 2 + 1 = 7 zombies, 2 + 3 = 5 ammunition boxes and 10 money pickups, 4 of
// them in the building. Mercenaries are left to the tests that need them.
void Tuning(SpawnManager& d) {
    d.zombie_horde_Number = 3;
    d.zombies_in_horde = 2;
    d.roaming_Zombies = 1;
    d.roaming_ExplosiveZombies = 2;
    d.numberofAmmoBoxinBuilding = 2;
    d.numberofAmmoBox = 3;
    d.numberofMoneyInBuilding = 4;
    d.numberofMoney = 10;
    d.numberofGold = 2;
}

// Day and night counts, fractional night counts rounded up; the in-building loops land only on "Bld".
TEST_F(DirectorTest, EachPassPlacesItsPhasesCounts) {
    SpawnManager& d = Start(Tuning);
    // Money in buildings counts towards the total, so by day 4 there and 6 elsewhere.
    Census day{.zombies = 7,
               .exploding = 2,
               .mercs = 0,
               .ammoInBld = 2,
               .ammoElsewhere = 3,
               .moneyInBld = 4,
               .moneyElsewhere = 6,
               .gold = 2};
    Census dayCount = Count();
    EXPECT_EQ(dayCount.ammoInBld + dayCount.ammoElsewhere, day.ammoInBld + day.ammoElsewhere);
    // A probe of the outdoor loops may land on the roof too, so only the totals are exact and the
    // share in the building is a minimum.
    EXPECT_GE(dayCount.ammoInBld, day.ammoInBld);
    EXPECT_EQ(dayCount.moneyInBld + dayCount.moneyElsewhere, 10);
    EXPECT_GE(dayCount.moneyInBld, day.moneyInBld);
    EXPECT_EQ(dayCount.zombies, day.zombies);
    EXPECT_EQ(dayCount.exploding, day.exploding);
    EXPECT_EQ(dayCount.gold, day.gold);

    // The flag is turned first because the switch fills the world for whatever phase it finds; the
    // clock plays no part here.
    d.isDay = false;
    d.DaySwitch();
    const Census night = Count();
    EXPECT_EQ(night.zombies, 5 * 2 + 2) << "3 hordes by day are 5 at night, 1 roaming zombie 2";
    EXPECT_EQ(night.exploding, 2);
    // At night the outdoor ammunition doubles from 3 to 6, while the 2 in the building stay.
    EXPECT_EQ(night.ammoInBld + night.ammoElsewhere, 2 + 6);
    // The money total doubles from 10 to 20; 4 of them still go to the building, which leaves 16.
    EXPECT_EQ(night.moneyInBld + night.moneyElsewhere, 4 + 16);
    EXPECT_GE(night.moneyInBld, 4);
    EXPECT_EQ(night.gold, 6);
}

// The pools hold the largest pass of each kind, so day after night the switches build nothing new and
// destroy nothing of theirs: what the world holds is the pools' copies, moved and reset.
TEST_F(DirectorTest, SwitchesMoveThePoolsCopiesInsteadOfBuildingNewOnes) {
    SpawnManager& d = Start([](SpawnManager& s) {
        Tuning(s);
        s.merc_horde_Number = 2;
        s.mercs_in_horde = 3;
    });
    // Taken after the first pass, when the pools already exist, so any copy built or destroyed by
    // a later switch would change the count.
    const std::size_t entities = engine().scene().EntityCount();
    const std::vector<EnemyAI*> first = test::EnemiesInWorld();
    // Starts by day and turns four times, so the rounds end in night, day, night, day, with 2 x 3
    // = 6 mercenaries in each day.
    for (int i = 0; i < 4; ++i) {
        d.isDay = !d.isDay;
        d.DaySwitch();
        Run(0.1f);
        EXPECT_EQ(engine().scene().EntityCount(), entities) << "switch " << i;
        EXPECT_EQ(Count().mercs, d.isDay ? 6 : 0);
        // A copy the pass did not need waits far below the map, or switched off: none is left standing.
        std::vector<CheckEnable*> roots;
        Scene::FindAll<CheckEnable>(roots);
        for (const CheckEnable* root : roots)
            if (!PooledCopy::InWorld(root->entity())) {
                // The stash lies at a negative height, and half of it is a bound that no enemy on
                // the ground or the roof comes near.
                EXPECT_LT(root->transform().position().y, PooledCopy::kStashDepth / 2);
                EXPECT_FALSE(root->prefab->activeSelf());
            }
    }
    // Enemies of the first pass must still exist after all four switches, moved or stashed but not
    // destroyed.
    for (const EnemyAI* ai : first) EXPECT_FALSE(ai->IsDestroyed());
}

TEST_F(DirectorTest, MercenaryHordesComeOnlyByDay) {
    SpawnManager& d = Start([](SpawnManager& s) {
        s.merc_horde_Number = 1;
        s.mercs_in_horde = 3;
    });
    EXPECT_EQ(Count().mercs, 3);
    d.isDay = false;
    d.DaySwitch();
    EXPECT_EQ(Count().mercs, 0);
}

// Every enemy copy gets one type flag matching its kind's template, and its body a whole-degree yaw.
TEST_F(DirectorTest, SpawnedEnemiesCarryTheirKindAndARandomYaw) {
    Start([](SpawnManager& s) {
        s.roaming_Zombies = 20;
        s.merc_horde_Number = 2;
        s.mercs_in_horde = 6;
    });
    const std::vector<EnemyAI*> enemies = test::EnemiesInWorld();
    // More than the 20 roaming zombies, so the list holds mercenaries as well.
    ASSERT_GT(enemies.size(), 20u);
    std::set<std::string> kinds;
    for (const EnemyAI* ai : enemies) {
        // Each flag adds 0 or 1, so a sum of 1 means exactly one is set; a copy with none or two
        // would fail.
        const int flags = ai->PistolEnemy + ai->RifleEnemy + ai->MeleeEnemy + ai->ZombieEnemy +
                          ai->FastZombieEnemy + ai->ZombieExplosionEnemy;
        EXPECT_EQ(flags, 1);
        const Entity* root = &ai->transform().parent()->entity();
        kinds.insert(root->templateName());
        if (ai->ZombieEnemy) {
            EXPECT_EQ(root->templateName(), "Zombie");
        }
        if (ai->MeleeEnemy) {
            EXPECT_EQ(root->templateName(), "ShovelEnemy");
        }
        // The yaw is read from the body, while the template name and the height belong to the root
        // above it.
        const float yaw = ai->transform().eulerAngles().y;
        EXPECT_NEAR(yaw, std::round(yaw), 0.01f);
        const float y = root->transform().position().y;
        EXPECT_TRUE(std::abs(y) < 0.01f || std::abs(y - kBldHeight) < 0.01f)
            << "on the ground or the roof: " << y;
    }
    EXPECT_EQ(kinds,
              (std::set<std::string>{"Zombie", "FastZombie", "PistolEnemy", "RifleEnemy", "ShovelEnemy"}));
}

// Three slabs stacked at one spot: probes there land on each of them, never elsewhere.
TEST_F(DirectorTest, AProbeChoosesAmongEveryHitAlongIt) {
    SpawnManager& d = Start([](SpawnManager& s) {
        // One square metre, x from 60 to 61 and z from 0 to 1. The slabs reach 2 m to each side of
        // its middle, so every probe passes through both of them and the ground.
        s.innerArea = {60.0f, 61.0f, 0.0f, 1.0f};
        s.numberofGold = 90;
    });
    for (float y : {3.0f, 6.0f})
        content::AddBlock(engine().scene(), "Slab", {60.5f, y, 0.5f}, {4.0f, 0.5f, 4.0f}, Color::white());
    // The slabs were added after the first pass, so a second one is needed to place the gold among
    // them.
    d.DaySwitch();
    std::set<int> heights;
    const std::vector<AmmoBox*> pickups = test::PickupsInWorld();
    for (const AmmoBox* box : pickups)
        heights.insert(static_cast<int>(std::lround(box->transform().position().y * 4)));
    // Heights are multiplied by 4 to compare whole numbers: 3.25 becomes 13 and 6.25 becomes 25.
    // With 90 pickups, missing one of three equally likely levels by chance is practically
    // impossible.
    EXPECT_EQ(heights, (std::set<int>{0, 13, 25})) << "ground, and the tops of the slabs at 3.25 and 6.25";
    // Every probe finds something here, so none of the gold is lost.
    EXPECT_EQ(d.numberofGold, static_cast<int>(pickups.size()));
}

// Ground under the west half of the map only (and the building east of it): a probe that meets nothing
// is lost to the enemy and gold loops, while the ammunition and money loops probe again until placed.
TEST_F(DirectorTest, MissedProbesAreLostToEnemiesAndGoldButRetriedForAmmunitionAndMoney) {
    SpawnManager& d = Start([](SpawnManager& s) {
        s.roaming_Zombies = 40;
        s.numberofGold = 40;
        s.numberofAmmoBox = 12;
        s.numberofMoney = 12;
    });
    engine().scene().DestroyNow(*engine().scene().FindEntity("Ground"));
    // The new floor covers x from 0 to 130 only, so a probe further east meets nothing unless it
    // hits the building.
    content::AddBlock(engine().scene(), "WestGround", {65.0f, -0.5f, -90.0f}, {130.0f, 1.0f, 430.0f},
                      Color::white());
    d.DaySwitch();
    const Census c = Count();
    EXPECT_EQ(c.ammoInBld + c.ammoElsewhere, 12);
    EXPECT_EQ(c.moneyInBld + c.moneyElsewhere, 12);
    // About half the inner area has something under it.
    EXPECT_GT(c.zombies, 8);
    // Around 20 of 40 probes should hit, with a standard deviation near 3, so limits of 8 and 32
    // pass by chance and fail if all or none are placed.
    EXPECT_LT(c.zombies, 32);
    EXPECT_GT(c.gold, 8);
    EXPECT_LT(c.gold, 32);
}

TEST_F(DirectorTest, ALoopThatFindsNoBuildingGivesUpWithOneWarning) {
    // Opened before Start, because the warnings come in the first pass, which Start itself runs.
    LogCapture log;
    Start([](SpawnManager& s) {
        s.numberofAmmoBoxinBuilding = 1;
        s.AmmoBox = "AmmoBox";
        // With an empty mask the loops that probe again until placed could never finish, so this
        // also shows that they stop after a bounded effort.
        s.wall = LayerMask::Nothing();  // nothing can be hit: no probe finds anything
        s.numberofAmmoBox = 1;
    });
    EXPECT_EQ(Count(), Census{});
    int warnings = 0;
    for (const LogLine& line : log.Lines()) warnings += line.text.find("SpawnManager: ") == 0 ? 1 : 0;
    EXPECT_EQ(warnings, 2) << "one per loop that gave up";
}

// A mercenary horde first clears the enemies around its centre, logging each.
TEST_F(DirectorTest, AMercenaryHordeClearsTheEnemiesAroundItsCentre) {
    LogCapture log;
    Start([](SpawnManager& s) {
        // An area without size puts every draw at x 100, z 0, so the roaming zombies stand exactly
        // on the centre of the horde.
        s.innerArea = {100.0f, 100.0f, 0.0f, 0.0f};
        s.roaming_Zombies = 2;  // both on the centre, sure to be cleared
        s.merc_horde_Number = 1;
        s.mercs_in_horde = 2;
    });
    const Census c = Count();
    EXPECT_EQ(c.zombies, 0);
    // The horde survives its own clearing, so the clearing has to come before its members are
    // placed.
    EXPECT_EQ(c.mercs, 2);
    EXPECT_EQ(log.Count("despawned"), 2);
}

TEST_F(DirectorTest, EnemiesPlacedNextToThePlayerAreRemoved) {
    LogCapture log;
    SpawnManager& d = Start(
        [](SpawnManager& s) {
            s.innerArea = {100.0f, 100.0f, 0.0f, 0.0f};
            s.roaming_Zombies = 3;
        },
        {105.0f, 0.0f, 5.0f});
    // The player stands at x 105, z 5, about 7 m from the single spot where all three zombies
    // land.
    EXPECT_EQ(Count().zombies, 0);
    EXPECT_EQ(log.Count("despawned"), 3) << "the pass's own despawn, once each";
    Run(0.1f);
    EXPECT_EQ(log.Count("despawned"), 3) << "the first tick finds nothing more";

    // This one is about 7 m from the player and the next one 25 m, on either side of the 20 m
    // limit.
    Entity* near = Spawn("Zombie", {110.0f, 0.0f, 10.0f});
    Entity* far = Spawn("Zombie", {130.0f, 0.0f, 5.0f});
    d.DespawnNearby();
    EXPECT_EQ(Count().zombies, 1);
    EXPECT_FALSE(Ref<Entity>(near)) << "within 20 m";
    // Three from the first pass and one from this call.
    EXPECT_EQ(log.Count("despawned"), 4);
    (void)far;
}

TEST_F(DirectorTest, SwitchedOffEnemiesWithin40MetresAreSwitchedOnEverySecond) {
    Start([](SpawnManager&) {}, {100.0f, 0.0f, 0.0f});
    // From the player at x 100 this zombie is 25 m away and the next one 45 m, on either side of
    // the 40 m limit.
    CheckEnable& in = *Spawn("Zombie", {125.0f, 0.0f, 0.0f})->Get<CheckEnable>();
    CheckEnable& out = *Spawn("Zombie", {145.0f, 0.0f, 0.0f})->Get<CheckEnable>();
    Run(0.1f);
    in.Disable();
    out.Disable();
    // Slightly longer than the one-second period, so a pass is sure to fall inside.
    Run(1.1f);
    EXPECT_TRUE(in.IsEnabled);
    EXPECT_TRUE(in.prefab->activeSelf());
    EXPECT_FALSE(out.IsEnabled);
}

TEST_F(DirectorTest, TheAlertCountKeepsItsLastValueUntilASwitch) {
    SpawnManager& d = Start([](SpawnManager&) {}, {100.0f, 0.0f, 0.0f});
    // Two zombies stand 4 m to either side of the player and the third 14 m off, outside the 10 m
    // that count.
    Spawn("Zombie", {104.0f, 0.0f, 0.0f});
    Spawn("Zombie", {96.0f, 0.0f, 0.0f});
    Spawn("Zombie", {100.0f, 0.0f, 14.0f});
    Run(1.1f);
    EXPECT_EQ(d.enemiesAlerted, 2) << "first count 1 s in, within 10 m";
    Player().transform().SetPosition({200.0f, 0.0f, 0.0f});
    Run(3.0f);
    // A count that finds nobody does not write zero, unlike the arena's spawner, whose count drops
    // at once. Only a switch clears it.
    EXPECT_EQ(d.enemiesAlerted, 2) << "nobody near: the count stays";
    d.DaySwitch();
    EXPECT_EQ(d.enemiesAlerted, 0);
}

// The clock flips after a phase, the overlay and ambience follow at once, the switch 1 s later.
TEST_F(DirectorTest, TheClockFlipsAndSwitchesASecondLater) {
    SpawnManager& d = Start([](SpawnManager& s) {
        s.TimePerDay = 2.0f;
        s.merc_horde_Number = 1;
        s.mercs_in_horde = 2;
        s.look = s.scene().CreateEntity("Look").Add<DayNightLook>();
    });
    EXPECT_EQ(Prefs::GetInt("IsDay"), 1) << "a fresh start stores day";
    EXPECT_TRUE(d.isDay);
    // Start has already run one frame, so the timer shows about 1.98; the tolerance is one and a
    // half frames.
    EXPECT_NEAR(d.dayTimer, 2.0f, 1.5f * kFrame);
    // Now about 2.1 s in: the clock turned at 2 s, but the switch is due at 3 s, so the day's
    // mercenaries still stand.
    Run(2.1f);
    EXPECT_FALSE(d.isDay);
    EXPECT_EQ(Count().mercs, 2) << "the switch waits 1 s";
    // About 3.1 s in, just past the switch.
    Run(1.0f);
    EXPECT_EQ(Count().mercs, 0);
    EXPECT_EQ(RenderSettings::Current().fogColor, d.look->fogNight) << "the whole look comes last";
    EXPECT_FALSE(d.Lights[0]->activeSelf());
    EXPECT_TRUE(d.flashLight->activeSelf());
    EXPECT_FALSE(d.look->isDay) << "the scene's whole look follows";
    EXPECT_FLOAT_EQ(d.t_morning, 0.0f);
    EXPECT_FLOAT_EQ(d.t_night, 1.0f);
    // About 4.1 s in: the night lasted 2 s from the turn of the clock, not from the switch.
    Run(1.0f);
    EXPECT_TRUE(d.isDay);
    // About 5.2 s in, past the second switch at 5 s.
    Run(1.05f);
    EXPECT_EQ(Count().mercs, 2);
    EXPECT_EQ(RenderSettings::Current().fogColor, d.look->fogDay);
    EXPECT_TRUE(d.Lights[0]->activeSelf());
    EXPECT_FALSE(d.flashLight->activeSelf());
    EXPECT_TRUE(d.look->isDay);
}

TEST_F(DirectorTest, NightStingersPlayEveryFiveToFifteenSecondsAndNeverByDay) {
    LogCapture log;
    SpawnManager& d = Start([](SpawnManager& s) { s.TimePerDay = 60.0f; });
    AudioManager::instance->sounds.clear();  // each stinger then logs that it is missing
    // Ends just before the 60 s day does, so any stinger logged so far would have played by day.
    Run(59.0f);
    EXPECT_EQ(log.Count("Sound: stingerambience not found!"), 0);
    // Covers about 59 s of night and stops before the next dawn.
    Run(60.0f);
    EXPECT_FALSE(d.isDay);
    const int stingers = log.Count("Sound: stingerambience not found!");
    // Gaps of at most 15 s leave room for at least 3 stingers in 59 s, and gaps of at least 5 s
    // for no more than 12.
    EXPECT_GE(stingers, 3);
    EXPECT_LE(stingers, 12);
}

// Quitting stores the clock and the player's place; the next start resumes the phase with that time left.
struct Resume {
    bool day;
    float left;  // s of the phase left at the quit
};

TEST_F(DirectorTest, QuittingResumesThePhaseWithItsTimeLeftNextTime) {
    const auto mercs = [](SpawnManager& s) {
        s.merc_horde_Number = 1;
        s.mercs_in_horde = 2;
    };
    for (const Resume& c : {Resume{false, 12.0f}, Resume{true, 30.0f}}) {
        SCOPED_TRACE(c.day ? "by day" : "at night");
        NewEngine();
        SpawnManager& d = Start(mercs, {120.0f, 1.5f, 30.0f});
        // Overwrites whatever the director resumed from the previous round, as both rounds share
        // one store.
        d.isDay = c.day;
        d.dayTimer = c.left;
        engine().Quit();
        EXPECT_FLOAT_EQ(Prefs::GetFloat("DayTimer"), c.left);
        EXPECT_EQ(Prefs::GetInt("IsDay"), c.day ? 1 : 0);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("PreviousPosX"), 120.0f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("PreviousPosY"), 1.5f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("PreviousPosZ"), 30.0f);

        NewEngine();
        // Started with the default place far outside the map, so the position checked below can
        // only come from the store.
        SpawnManager& again = Start(mercs);
        EXPECT_EQ(again.isDay, c.day);
        EXPECT_NEAR(again.dayTimer, c.left, 1.5f * kFrame);
        // The very first pass must already follow the resumed phase: a night start brings no
        // mercenaries, a day start both.
        EXPECT_EQ(Count().mercs, c.day ? 2 : 0);
        Run(0.02f);
        EXPECT_EQ(Player().transform().position(), Vector3(120.0f, 1.5f, 30.0f));
        // With the frames already run this goes just past the time left, so the phase has to turn
        // by now.
        Run(c.left);
        EXPECT_NE(again.isDay, c.day) << "the phase's time left, then the other";
    }
}

TEST_F(DirectorTest, AStoredPositionOutsideTheMapOrNotANumberIsIgnoredWithOneWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The third case, x -5, still lies over the floor, which begins at -8, yet it is outside the
    // director's map. The fourth is too far in z, the last too far in x.
    const Vector3 cases[] = {{nan, 1.0f, 0.0f},
                             {10.0f, inf, 0.0f},
                             {-5.0f, 1.0f, 0.0f},
                             {10.0f, 1.0f, 200.0f},
                             {400.0f, 1.0f, 0.0f}};
    for (const Vector3& stored : cases) {
        Prefs::SetFloat("PreviousPosX", stored.x);
        Prefs::SetFloat("PreviousPosY", stored.y);
        Prefs::SetFloat("PreviousPosZ", stored.z);
        // A new capture for each case, so the single warning is counted per case and not summed
        // up.
        LogCapture log;
        Start([](SpawnManager&) {});
        Run(0.1f);
        const std::string what =
            std::to_string(stored.x) + " " + std::to_string(stored.y) + " " + std::to_string(stored.z);
        EXPECT_EQ(Player().transform().position(), kFarAway) << what;
        int warnings = 0;
        for (const LogLine& line : log.Lines()) warnings += line.level == LogLevel::Warn ? 1 : 0;
        EXPECT_EQ(warnings, 1) << what;
    }
}

TEST_F(DirectorTest, AStoredClockThatIsNotANumberStartsAFreshDay) {
    Prefs::SetFloat("DayTimer", std::numeric_limits<float>::quiet_NaN());
    // Night is stored beside the broken timer, so starting by day shows that the whole stored
    // clock is dropped, not just its time.
    Prefs::SetInt("IsDay", 0);
    LogCapture log;
    SpawnManager& d = Start([](SpawnManager&) {});
    EXPECT_TRUE(d.isDay);
    EXPECT_NEAR(d.dayTimer, d.TimePerDay, 1.5f * kFrame);
    EXPECT_TRUE(log.ContainsSubstring("SpawnManager: the stored clock"));
}

// Each difficulty flag brings its own threshold: 2 kills for hard, 5 for medium and 10 for easy.
struct Threshold {
    bool easy, medium, hard;
    int kills;      // unsuspected kills by day
    bool expected;  // a helicopter comes
};

TEST_F(DirectorTest, UnsuspectedKillsBringAHelicopterAtTheLowestSetThreshold) {
    // Each threshold is tried at its value and one below. Easy and hard together go by the lower
    // one, 2, and with no flag set even 50 kills bring nothing.
    const Threshold cases[] = {
        {false, false, true, 2, true},  {false, false, true, 1, false},   {false, true, false, 5, true},
        {false, true, false, 4, false}, {true, false, false, 10, true},   {true, false, false, 9, false},
        {true, false, true, 2, true},   {false, false, false, 50, false},
    };
    SpawnManager& d = Start([](SpawnManager&) {});
    for (const Threshold& c : cases) {
        d.Easy = c.easy;
        d.Medium = c.medium;
        d.Hard = c.hard;
        // Helicopters of earlier cases stay in the scene, so only the difference is checked.
        const int before = Helicopters(false);
        d.enemies_unsuspected_killed = c.kills;
        Run(0.04f);
        EXPECT_EQ(Helicopters(false) - before, c.expected ? 1 : 0)
            << c.easy << c.medium << c.hard << " " << c.kills;
        // Sending a helicopter uses up the kills; below the threshold they are kept for later.
        EXPECT_EQ(d.enemies_unsuspected_killed, c.expected ? 0 : c.kills);
    }
}

TEST_F(DirectorTest, FiveMercenaryKillsByDayBringAHelicopterAndNoneAtNight) {
    SpawnManager& d = Start([](SpawnManager&) {});
    d.enemies_sus_killed = 4;
    Run(0.04f);
    EXPECT_EQ(Helicopters(false), 0);
    d.enemies_sus_killed = 5;
    Run(0.04f);
    ASSERT_EQ(Helicopters(false), 1);
    std::vector<FakeHelicopter*> helis;
    Scene::FindAll<FakeHelicopter>(helis, true);
    EXPECT_FLOAT_EQ(helis[0]->transform().position().y, 10.0f);
    EXPECT_TRUE(d.wholeMap.Contains(helis[0]->transform().position().x, helis[0]->transform().position().z));
    d.isDay = false;
    // Both counters are above their daytime thresholds, 7 against 5 and 3 against 2, so only the
    // night can hold the helicopters back.
    d.enemies_sus_killed = 7;
    d.Hard = true;
    d.enemies_unsuspected_killed = 3;
    Run(0.04f);
    EXPECT_EQ(Helicopters(false), 1);
    EXPECT_EQ(d.enemies_sus_killed, 7) << "counters keep their values at night";
}

TEST_F(DirectorTest, SupplyRunsAreDrawnOneInFourAndOnlyByDay) {
    SpawnManager& d = Start([](SpawnManager& s) {
        s.EventsCycleTime = 0.05f;
        // Keeps the whole run within one day, since supply runs stop at night.
        s.TimePerDay = 1000.0f;
    });
    Run(20.0f);  // about 400 draws
    const int runs = Helicopters(true);
    // A quarter of 400 draws is 100, with a standard deviation near 9, so the limits of 60 and 140
    // are far from chance.
    EXPECT_GT(runs, 60);
    EXPECT_LT(runs, 140);
    d.isDay = false;
    Run(5.0f);
    EXPECT_EQ(Helicopters(true), runs);
}

TEST_F(DirectorTest, DropsFromMercenariesAndHelicoptersFallWithTheirAmounts) {
    SpawnManager& d = Start([](SpawnManager&) {});
    // The two sources drop at x 100 and x 200. No frame runs before the check, so which side of
    // 150 a pickup lies on still tells its source.
    for (int i = 0; i < 300; ++i) d.SpawnMoneyMercs({100.0f, 2.0f, static_cast<float>(i)});
    for (int i = 0; i < 300; ++i) d.SpawnMoneyHelicopter({200.0f, 2.0f, static_cast<float>(i)});
    const std::vector<AmmoBox*> drops = test::PickupsInWorld();
    int mercGold = 0, heliGold = 0;
    for (const AmmoBox* box : drops) {
        EXPECT_FALSE(box->Spawned) << "a physical drop";
        // Exactly one of the two flags is set: both or neither would make them equal.
        EXPECT_NE(box->IsMoney, box->IsGold);
        const bool merc = box->transform().position().x < 150.0f;
        if (box->IsGold) {
            EXPECT_EQ(box->GoldAmmount, 10);
            (merc ? mercGold : heliGold)++;
        } else if (merc) {
            EXPECT_GE(box->MoneyAmmount, 20);
            EXPECT_LE(box->MoneyAmmount, 39);
        } else {
            EXPECT_EQ(box->MoneyAmmount, 50);
        }
        const Rigidbody* rb = box->entity().Get<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->isKinematic) << "it falls";
    }
    // One in five of 300 is 60, and for helicopters one in three is 100.
    EXPECT_NEAR(mercGold, 60, 25) << "one in five";
    EXPECT_NEAR(heliGold, 100, 30) << "one in three";
}

TEST_F(DirectorTest, ACratesAmmunitionComesAFifthOfASecondLaterAroundTheLastRequest) {
    SpawnManager& d = Start([](SpawnManager&) {});
    d.SpawnAmmo({50.0f, 1.0f, 50.0f}, 3);
    // Replaces the first request before its delay is over. Both runs then use this place and this
    // amount, which gives 5 + 5 = 10 boxes and not 3 + 5 = 8.
    d.SpawnAmmo({80.0f, 1.0f, 20.0f}, 5);
    Run(0.1f);
    EXPECT_EQ(Count().ammoElsewhere, 0);
    // Brings the time since the requests to 0.3 s, past the delay of 0.2 s.
    Run(0.2f);
    const std::vector<AmmoBox*> boxes = test::PickupsInWorld();
    EXPECT_EQ(boxes.size(), 10u) << "both runs use the second request";
    for (const AmmoBox* box : boxes) {
        EXPECT_TRUE(box->IsAmmo);
        EXPECT_LE(std::abs(box->transform().position().x - 80.0f), 1.0f);
        EXPECT_LE(std::abs(box->transform().position().z - 20.0f), 1.0f);
        // The request was made at height 1, but the boxes are placed on the ground below it.
        EXPECT_NEAR(box->transform().position().y, 0.0f, 0.01f);
    }
}

TEST_F(DirectorTest, ASupplyDropsSquadLandsAroundItsPoint) {
    SpawnManager& d = Start([](SpawnManager& s) {
        s.mercs_in_horde = 4;
        s.zombies_in_horde = 3;
    });
    // The squad's size comes from the horde setting, 4 here and 3 for the zombies, though no
    // hordes are asked for in the passes.
    d.SpawnMercs({60.0f, 20.0f, 60.0f});
    d.SpawnZombies({90.0f, 20.0f, 60.0f});
    const Census c = Count();
    EXPECT_EQ(c.mercs, 4);
    EXPECT_EQ(c.zombies, 3);
    const std::vector<EnemyAI*> enemies = test::EnemiesInWorld();
    for (const EnemyAI* ai : enemies) {
        const Vector3 at = ai->transform().position();
        // The two drops are 30 m apart and each may scatter by 5 m, so an enemy measured from the
        // wrong centre would fail.
        const float cx = ai->ZombieEnemy || ai->FastZombieEnemy ? 90.0f : 60.0f;
        EXPECT_LE(std::abs(at.x - cx), 5.0f);
        EXPECT_LE(std::abs(at.z - 60.0f), 5.0f);
    }
}

}  // namespace
}  // namespace vl
