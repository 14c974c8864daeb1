// The player's vitals as enemies meet them: damage entries and their invincibility window,
// regeneration, death and respawn with the money penalty, and the parachute.
#include "player/combat/CombatFixture.h"

namespace vl::testing {
namespace {

// Drives the player's vitals through direct damage calls and frame stepping, then reads back
// health, flags, position and velocity. Each test spawns its own player, and the time limits are
// checked with frame counts at 60 frames per second that stop a little before and a little after
// the limit. A blow, a fall or a jump sets up the state, and the frames that follow let
// regeneration, respawn or the parachute act on it.
TEST_F(CombatTest, AMeleeHitOpensHalfASecondOfInvincibilityThatBulletsIgnore) {
    SpawnArmed();
    NewPlayer& v = vitals();
    v.TakeDamageCamShake(40.0f, 2.0f, 7.0f);
    EXPECT_FLOAT_EQ(v.Health, 60.0f);
    EXPECT_TRUE(v.invincible);
    v.TakeDamageCamShake(20.0f, 2.0f, 7.0f);
    v.TakeDamageRoll(50.0f, 3.0f, 7.0f);
    EXPECT_FLOAT_EQ(v.Health, 60.0f) << "a second blow inside the window is ignored";
    v.TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(v.Health, 50.0f) << "bullets hit inside the window";
    Run(32);
    EXPECT_FALSE(v.invincible);
    v.TakeDamageCamShake(20.0f, 2.0f, 7.0f);
    EXPECT_FLOAT_EQ(v.Health, 30.0f);
}

TEST_F(CombatTest, HealthRegeneratesTwoSecondsAfterAHitAndMayOvershootByOneFrame) {
    SpawnArmed();
    NewPlayer& v = vitals();
    v.TakeDamage(10.0f);
    // 118 frames are 1.97 s, just short of the two-second delay, so health must still be exactly
    // 90.
    Run(118);
    EXPECT_FLOAT_EQ(v.Health, 90.0f);
    Run(62);
    EXPECT_GT(v.Health, 94.0f);
    // Starting a hair below 100 makes the next step cross the limit. The upper bound leaves room
    // for one step of HpRegenRate / 60, so a second step in the three frames would fail it.
    v.Health = 99.99f;
    Run(3);
    EXPECT_GT(v.Health, 100.0f);
    EXPECT_LT(v.Health, 100.0f + v.HpRegenRate / 60.0f + 1e-3f);
}

struct PenaltyCase {
    int money, after;
};
class RespawnTest : public CombatTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(RespawnTest, DeathRespawnsAtTheStartAfterASecondWithTheMoneyPenalty) {
    Prefs::SetInt("Money", GetParam().money);
    SpawnArmed();
    const Vector3 start = player->transform().position();
    // Ten metres from the start, so the distance check below passes only if the respawn really
    // moves the player back.
    player->transform().SetPosition(start + Vector3(0.0f, 0.0f, 10.0f));
    vitals().TakeDamage(100.0f);
    Run(1);
    EXPECT_TRUE(vitals().Dead) << "exactly 0 health kills";
    // 56 frames after the blow are 0.93 s, still dead; ten more make 1.1 s, past the respawn.
    Run(55);
    EXPECT_TRUE(vitals().Dead);
    Run(10);
    EXPECT_FALSE(vitals().Dead);
    EXPECT_FLOAT_EQ(vitals().Health, 100.0f);
    EXPECT_LT((player->transform().position() - start).magnitude(), 0.5f);
    EXPECT_EQ(Prefs::GetInt("Money"), GetParam().after);
}

// The penalty of 100 applies only to a balance above 100: 101 drops to 1, while exactly 100 is
// kept.
INSTANTIATE_TEST_SUITE_P(Balances, RespawnTest,
                         ::testing::Values(PenaltyCase{101, 1}, PenaltyCase{100, 100}, PenaltyCase{0, 0},
                                           PenaltyCase{5000, 4900}));

TEST_F(CombatTest, TheParachuteOpensAfterASecondInTheAirUnlessSomethingIsBelow) {
    SpawnPlayer({0.0f, 200.0f, 0.0f});
    // 50 frames are 0.83 s in the air and 70 are 1.17 s, either side of the one-second opening.
    Run(50);
    EXPECT_FALSE(vitals().isParachute);
    Run(20);
    ASSERT_TRUE(vitals().isParachute);
    EXPECT_GT(body().velocity().y, -3.0f) << "the fall is stopped when it opens";
    Run(240);
    EXPECT_LT(body().velocity().y, -2.0f);
    EXPECT_GT(body().velocity().y, -6.0f) << "the canopy sinks slowly";

    // Over a roof: the sensor below reports it and no parachute opens.
    Box("Roof", {0.0f, 120.0f, 0.0f}, {20.0f, 1.0f, 20.0f}, "Untagged");
    player->transform().SetPosition({0.0f, 150.0f, 0.0f});
    body().SetVelocity(Vector3::zero());
    vitals().isParachute = false;
    vitals().time_in_Air = 0.0f;
    for (int i = 0; i < 40; ++i) {
        player->transform().SetPosition({0.0f, 150.0f, 0.0f});
        body().SetVelocity(Vector3::zero());
        Run(1);
    }
    EXPECT_FALSE(vitals().isParachute);
}

TEST_F(CombatTest, TheCanopyBloomsOverThePlayerWhenTheParachuteOpensAndFoldsAwayAfterTheLanding) {
    SpawnPlayer({0.0f, 60.0f, 0.0f});
    Entity& pack = *vitals().parachuteGFX;
    const Transform& canopy = *pack.transform().Find("Canopy");
    Run(50);
    EXPECT_FALSE(pack.activeSelf());
    Run(20);
    ASSERT_TRUE(vitals().isParachute);
    EXPECT_TRUE(pack.activeSelf());
    Run(40);
    EXPECT_NEAR(canopy.localScale().x, 1.0f, 0.06f) << "spread half a second after opening";
    EXPECT_GT(canopy.Find("Dome")->position().y, player->transform().position().y + 2.5f) << "overhead";
    // Down on a floor: once its first second is over the parachute closes and the canopy folds away.
    Box("Ground", player->transform().position() - Vector3(0.0f, 1.6f, 0.0f), {20.0f, 1.0f, 20.0f});
    // The slab's top face lies 1.1 m below the player's position (1.6 minus half its height), so
    // the landing comes early in these two seconds.
    Run(120);
    EXPECT_FALSE(vitals().isParachute);
    EXPECT_NEAR(canopy.localScale().x, 0.0f, 1e-4f);
}

TEST_F(CombatTest, EachJumpPressResetsTheAirTime) {
    SpawnPlayer({0.0f, 200.0f, 0.0f});
    // Four stretches of 40 frames add up to 2.67 s of falling, but none alone reaches the one
    // second that opens the parachute.
    for (int i = 0; i < 4; ++i) {
        Run(40);
        Tap(kJump);
    }
    EXPECT_FALSE(vitals().isParachute);
}

}  // namespace
}  // namespace vl::testing
