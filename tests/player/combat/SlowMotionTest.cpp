// Slow motion and the damage multiplier: the meter, the time scale and physics step it owns, guns
// firing three times as often in game time, and the style bonuses.
#include "player/combat/CombatFixture.h"

namespace vl::testing {
namespace {

TEST_F(CombatTest, SlowMotionRunsAtAFifthAndDrainsTheMeterInFiveRealSeconds) {
    SpawnArmed();
    Tap(kSlowmo);
    EXPECT_TRUE(vitals().IsSlowmo);
    Run(1);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.2f);
    EXPECT_NEAR(Time::FixedDelta(), 0.004f, 1e-6f);
    int frames = 1;
    while (vitals().IsSlowmo && frames < 600) {
        Run(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 5.0f, 0.15f) << "a full meter lasts five seconds of real time";
    EXPECT_FLOAT_EQ(vitals().SlowmoAmount, 0.0f);
    Run(1);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_NEAR(Time::FixedDelta(), 0.02f, 1e-6f);
}

TEST_F(CombatTest, SlowMotionNeedsTenOnTheMeter) {
    SpawnArmed();
    vitals().SlowmoAmount = 9.9f - 10.0f / 60.0f;  // the frame's refill lands it on 9.9
    Tap(kSlowmo);
    EXPECT_FALSE(vitals().IsSlowmo);
    vitals().SlowmoAmount = 10.0f - 10.0f / 60.0f;
    Tap(kSlowmo);
    EXPECT_TRUE(vitals().IsSlowmo);
}

TEST_F(CombatTest, GunsFireThreeTimesAsOftenInGameTimeDuringSlowMotion) {
    NewWeapon& gun = SpawnArmed(1000);
    Tap(kSlowmo);
    EXPECT_NEAR(gun.fireRate_temp, 0.1f, 1e-6f);
    const int before = gun.currentammo;
    Hold(kFire);
    Run(150);  // 0.5 s of game time at a fifth: a shot every 0.1 s
    EXPECT_GE(before - gun.currentammo, 4);
    EXPECT_LE(before - gun.currentammo, 6);
    Hold(kFire, false);
    Tap(kSlowmo);
    EXPECT_FLOAT_EQ(gun.fireRate_temp, gun.FireRate);
}

TEST_F(CombatTest, TheMultiplierCountsEachBonusOnceAndKeepsAirborneUntilLanding) {
    SpawnArmed();
    Timemanager& t = multiplier();
    EXPECT_FLOAT_EQ(t.Damage_Multiplier, 1.0f);
    t.StopTime();
    Run(1);
    EXPECT_FLOAT_EQ(t.Damage_Multiplier, 3.0f);
    t.ContinueTime();
    Run(1);
    EXPECT_FLOAT_EQ(t.Damage_Multiplier, 1.0f);

    Axis("Vertical", 1.0f);
    Run(240);
    EXPECT_TRUE(t.Fastspeedmultiply);
    EXPECT_NEAR(t.Damage_Multiplier, 1.2f, 1e-5f);
    Tap(kJump);
    Run(5);
    EXPECT_NEAR(t.Damage_Multiplier, 1.4f, 1e-5f);
    Axis("Vertical", 0.0f);
    Run(20);
    EXPECT_GE(t.Damage_Multiplier, 1.2f - 1e-5f) << "airborne keeps its bonus until the landing";
    Run(180);
    EXPECT_NEAR(t.Damage_Multiplier, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace vl::testing
