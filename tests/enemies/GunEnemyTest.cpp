// Pistol and rifle mercenaries as a player meets them: they turn to the player, keep their firing
// rhythm (shots, bursts, reloads), hold fire while they cannot see, react once to the half-health hit
// and side-step when another enemy stands in the line of fire.
#include <algorithm>
#include <cmath>

#include "EnemyFixture.h"

namespace vl::testing {
namespace {

// Each test builds one gun enemy through Gunner, steps the world frame by frame with Run, and
// compares the enemy's state and the fixture's list of fired shots with the expected rhythm.
// Timing is checked from the recorded shot times, not from the enemy's timers, with a tolerance of
// a frame or so because a shot can only fall on a frame. Wall puts an obstacle into the line of
// fire, and its tag decides whether it hides the player or counts as another enemy. The
// parameterized suites run the same checks on the pistol and the rifle.
class GunEnemyTest : public EnemyTest {
protected:
    // A gun enemy 6 m ahead of the player, turned away from it, with a steady fire rate.
    EnemyAI& Gunner(void (*type)(EnemyAI&), float yaw = 90.0f) {
        // The arena has to exist before the enemy is placed in it. Within the callback the type
        // function runs first, so the fixed rates and speeds below win over whatever it sets.
        Arena();
        return Fighter({0.0f, 0.0f, 6.0f}, yaw, [type](EnemyAI& e) {
            type(e);
            e.Pistol_Fire_Rate = 0.5f;
            e.Rifle_Fire_Rate = 0.15f;
            e.Pistol_WalkSpeed = e.Rifle_WalkSpeed = 2.0f;
        });
    }
    // Runs until `count` shots have been fired in all, at most `limit` frames.
    void RunUntilShots(size_t count, int limit = 2000) {
        // The count is a total since the test began, not a number of further shots: after six
        // shots, RunUntilShots(7) waits for just one more.
        for (int i = 0; i < limit && shots.size() < count; ++i) Run(1);
        ASSERT_GE(shots.size(), count);
    }
    // Indexes start at zero, so Gap(5) is the pause between the fifth and the sixth shot. The
    // argument must be at least 1, since 0 would wrap around in the subtraction.
    float Gap(size_t after) const { return shots[after].time - shots[after - 1].time; }
    // The box stands halfway along the 6 m between player and enemy, 2 m wide and high.
    Entity& Wall(const char* tag) { return Box("Blocker", {0.0f, 1.0f, 3.0f}, {2.0f, 2.0f, 0.3f}, tag); }
};

TEST_F(GunEnemyTest, AnAlertedGunnerTurnsBodyAndSpineToThePlayerWhateverItsAnimationDoesToTheSpine) {
    EnemyAI& e = Gunner(Pistol);
    for (int i = 0; i < 60; ++i) {
        // The pose is overwritten before every frame. An aim that blended from the spine's current
        // rotation would be thrown back to 90 degrees each time and never arrive, so passing needs
        // a pose the enemy keeps itself.
        e.spine->transform().SetLocalRotation(
            Quaternion::Euler(0.0f, 90.0f, 0.0f));  // as a clip would pose it
        Run(1);
    }
    ASSERT_TRUE(e.IsAlerted);
    Vector3 flat = player->transform().position() - e.transform().position();
    // The body is judged on its heading alone, so the height difference is dropped. A dot product
    // above 0.999 means within about 2.6 degrees; the spine below is judged in full 3D, within
    // about 8.
    flat.y = 0.0f;
    EXPECT_GT(Vector3::Dot(e.transform().forward(), flat.normalized()), 0.999f);
    const Transform& spine = e.spine->transform();
    const Vector3 aim = (player->transform().position() - spine.position()).normalized();
    EXPECT_GT(Vector3::Dot(spine.forward(), aim), 0.99f) << "the aim blends from its stored pose";
}

TEST_F(GunEnemyTest, AnIdleGunnerReturnsItsSpineToRestFromTheStoredPose) {
    EnemyAI& e = Gunner(Pistol);
    // With its detector switched off the enemy stays unalerted although the player is only 6 m
    // away.
    e.DetectPlayer->entity().SetActive(false);
    Run(120);
    ASSERT_FALSE(e.IsAlerted);
    EXPECT_EQ(e.spine->transform().localRotation(), Quaternion::Euler(-207.0f, 3.7f, 16.0f));
    // The stored pose and the spine must agree exactly, as the next blend starts from the stored
    // one.
    EXPECT_EQ(e.rotlocal, e.spine->transform().localRotation());
    EXPECT_FLOAT_EQ(e.anim->GetFloat("Action"), 0.0f);
}

TEST_F(GunEnemyTest, APistolFiresSixShotsThenReloadsAndWaitsThreeSeconds) {
    EnemyAI& e = Gunner(Pistol);
    RunUntilShots(6);
    for (size_t i = 1; i < 6; ++i) {
        // With a rate of 0.5 s the pause varies between half and one and a half times the rate,
        // 0.25 to 0.75 s.
        EXPECT_GE(Gap(i), 0.25f - kFrame);
        EXPECT_LE(Gap(i), 0.75f + kFrame);
    }
    Run(1);
    EXPECT_TRUE(e.reloading);
    EXPECT_EQ(e.bulletsFired, 0);
    EXPECT_TRUE(Playing(e, "reload"));
    // About 2.1 s after the sixth shot the flag is already down, yet the seventh shot is still due
    // only at 3 s: the end of the reload and the permission to fire are separate.
    Run(125);
    EXPECT_FALSE(e.reloading) << "FinishReload clears the flag after 2 s";
    RunUntilShots(7);
    EXPECT_NEAR(Gap(6), 3.0f, 1.5f * kFrame);
}

struct ShotCase {
    void (*type)(EnemyAI&);
    int damage;
};
class GunAimTest : public GunEnemyTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(GunAimTest, AShotLeavesTheMuzzleAimedAtThePlayerWithinTheSpreadAndCarriesItsDamage) {
    // A yaw of 180 degrees already faces the player, so even the first shots are not fired in the
    // middle of a turn.
    Gunner(GetParam().type, 180.0f);
    RunUntilShots(15);
    float widest = 0.0f;
    for (const FiredShot& s : shots) {
        ASSERT_TRUE(s.bullet);
        EXPECT_EQ(s.bullet->Get<Bullet>()->damage, GetParam().damage);
        // The bullet leaves from where the muzzle was, along the muzzle's aim: the player's position
        // plus at most 2 units on each axis.
        const Transform& shot = s.bullet->transform();
        const Vector3 toPlayer = player->transform().position() - shot.position();
        // Taking away the part of toPlayer that lies along the shot leaves the distance by which
        // the bullet's line passes the player. With toPlayer (1, 0, -6) and forward (0, 0, -1) the
        // dot product is 6 and the miss is (1, 0, 0), 1 unit long. An aim point 2 units off on all
        // three axes is sqrt(12), about 3.46, away, and the line through it can't pass farther off
        // than that.
        const Vector3 miss = toPlayer - shot.forward() * Vector3::Dot(toPlayer, shot.forward());
        EXPECT_LE(miss.magnitude(), std::sqrt(12.0f));
        widest = std::max(widest, miss.magnitude());
    }
    // Without a lower limit, a gun with no spread at all would pass too.
    EXPECT_GT(widest, 0.5f) << "the shots spread";
}

INSTANTIATE_TEST_SUITE_P(Types, GunAimTest, ::testing::Values(ShotCase{Pistol, 20}, ShotCase{Rifle, 5}),
                         [](const auto& info) { return info.param.type == Pistol ? "Pistol" : "Rifle"; });

TEST_F(GunEnemyTest, ARifleFiresBurstsOfFiveWithASecondBetweenAndAboutThreeAfterFifteen) {
    EnemyAI& e = Gunner(Rifle);
    RunUntilShots(16);
    for (size_t i = 1; i < 16; ++i) {
        // Gaps 5 and 10 follow the fifth and tenth shots, where a burst ends. Gap 15 also ends a
        // burst, but the magazine is empty there, so only the longer wait applies.
        if (i == 5 || i == 10) {
            EXPECT_NEAR(Gap(i), 1.0f, 2.5f * kFrame) << "burst pause before shot " << i + 1;
        } else if (i == 15) {
            EXPECT_NEAR(Gap(i), 3.0f, 2.5f * kFrame) << "the reload replaces the burst pause";
        } else {
            EXPECT_GE(Gap(i), 0.15f - kFrame) << "shot " << i + 1;
            EXPECT_LE(Gap(i), 0.2f + 2.0f * kFrame) << "shot " << i + 1;
        }
    }
    // The reload reset the counter, and the sixteenth shot is the first of the new magazine.
    EXPECT_EQ(e.bulletsFired, 1);
}

TEST_F(GunEnemyTest, ARifleKeepsItsBurstCountWhileReloading) {
    EnemyAI& e = Gunner(Rifle);
    RunUntilShots(15);
    Run(2);
    EXPECT_TRUE(e.reloading);
    EXPECT_EQ(e.rifle_shotsfired, 5);
    // The timer stands near 4 here, while the burst test measures about 3 s to the next shot, so a
    // rifle's timer can't be read as the time left until it fires.
    EXPECT_GT(e.shoot_timer, 3.9f);
}

TEST_F(GunEnemyTest, LosingSightHoldsFireAndRestartsTheShotTimerAtOneSecond) {
    EnemyAI& e = Gunner(Pistol);
    RunUntilShots(6);
    Run(30);  // inside the reload delay
    ASSERT_TRUE(e.reloading);
    Entity& wall = Wall("Wall");
    // Sight may take some frames to notice the wall, so the test polls for the change instead of
    // expecting it at once.
    for (int i = 0; i < 40 && e.LineOfSight; ++i) Run(1);
    ASSERT_FALSE(e.LineOfSight);
    Run(1);
    EXPECT_FLOAT_EQ(e.shoot_timer, 1.0f);
    // About 2.5 s of the reload wait were left when the wall went up. 200 frames outlast both that
    // and the 1 s timer, so only the lack of sight can be holding the fire.
    Run(200);
    EXPECT_EQ(shots.size(), 6u) << "no shot without sight";
    engine.scene().DestroyNow(wall);
    for (int i = 0; i < 40 && !e.LineOfSight; ++i) Run(1);
    const float seen = Time::Now();
    RunUntilShots(7);
    EXPECT_NEAR(shots.back().time - seen, 1.0f, 1.5f * kFrame);
}

struct HitCase {
    void (*type)(EnemyAI&);
    bool physical;  // the hit opens an action window
};
class GunHitReactionTest : public GunEnemyTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(GunHitReactionTest, TheHalfHealthHitDelaysTheNextShotByOneAndAHalfSeconds) {
    EnemyAI& e = Gunner(GetParam().type);
    RunUntilShots(1);
    // Five frames are shorter than the smallest gap of either gun, so the hit lands before the
    // next shot is due.
    Run(5);
    e.health->GetDamage(60.0f);
    const float hit = Time::Now();
    Run(1);
    EXPECT_TRUE(Playing(e, "hitreaction"));
    EXPECT_EQ(e.isAction, GetParam().physical);
    // A kinematic body ignores forces, so it is released only for the type whose hit opens the
    // window.
    EXPECT_EQ(e.rb->isKinematic, !GetParam().physical);
    const size_t before = shots.size();
    RunUntilShots(before + 1);
    // The delay counts from the hit and outlasts the 1 s window, so the window must have closed by
    // the time this shot is fired.
    EXPECT_NEAR(shots.back().time - hit, 1.5f, 2.5f * kFrame);
    EXPECT_FALSE(e.isAction) << "the window is 1 s";
    EXPECT_TRUE(e.rb->isKinematic);
}

INSTANTIATE_TEST_SUITE_P(Types, GunHitReactionTest,
                         ::testing::Values(HitCase{Pistol, true}, HitCase{Rifle, false}),
                         [](const auto& info) { return info.param.type == Pistol ? "Pistol" : "Rifle"; });

TEST_F(GunEnemyTest, ABlockedGunnerSideStepsToItsRightButNotWhileReloading) {
    EnemyAI& e = Gunner(Pistol, 180.0f);
    Run(30);
    Wall("enemy");
    for (int i = 0; i < 40 && !e.BlockedbyEnemy; ++i) Run(1);
    ASSERT_TRUE(e.BlockedbyEnemy);
    // The direction is taken once, before the step, because the enemy can go on turning to the
    // player as it moves.
    const Vector3 right = e.transform().right();
    Vector3 start = e.transform().position();
    Run(30);
    const Vector3 moved = e.transform().position() - start;
    // Thirty frames at 2 m/s make about 1 m.
    EXPECT_NEAR(Vector3::Dot(moved, right), 30.0f * kFrame * e.Pistol_WalkSpeed, 0.05f);
    EXPECT_GT(e.anim->GetFloat("Action"), 1.5f) << "\"Action\" heads for 2 while blocked";

    // The flag is set by hand while the box still stands, so that the reload is what stops the
    // step.
    e.reloading = true;
    start = e.transform().position();
    Run(30);
    EXPECT_EQ(e.transform().position(), start);
}

}  // namespace
}  // namespace vl::testing
