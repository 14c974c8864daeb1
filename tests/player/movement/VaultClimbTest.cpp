/*
 * Scripted runs put a player in front of an obstacle, ledge or enemy, feed it input and check how
 * the traversal answers. TraversalFixture supplies the world, the input helpers and the access to
 * the parkour, the body and the controller `c`. A test sets the scene, steps frames with Run or
 * RunUntil, then compares the parkour's own flags with those on the controller and with the body's
 * position and speed. Order matters throughout: the parkour state is checked first, and the
 * controller's flags are given further frames to follow it.
 */
#include "TraversalFixture.h"
#include "content/EnemyTemplate.h"
#include "enemies/EnemyAI.h"

namespace vl::testing {
namespace {

struct VaultCase {
    const char* obstacle;
    float height;
    float faceAhead;  // m from the player's centre to the obstacle's near face
    bool space;       // jump pressed as the run starts
    bool usingGun;
    bool vaults;
};

// Each case runs the same script, so a new obstacle or rule needs just a row in the table below.
class VaultTest : public TraversalTest, public ::testing::WithParamInterface<VaultCase> {};


TEST_P(VaultTest, ObstacleHeightPicksTheVaultAndGunsRefuseTheHigherOnes) {
    const VaultCase& k = GetParam();
    Floor();
    SpawnPlayer();
    c->UsingGun = k.usingGun;
    Run(5);
    Place(k.obstacle, {0.0f, 0.0f, k.faceAhead});
    Run(2);
    Axis("Vertical", 1.0f);
    if (k.space) Tap(kJump);
    Run(2);
    EXPECT_EQ(parkour().Vaulting, k.vaults);
    // A refused vault must leave the whole traversal idle, and the checks further down need a
    // vault in progress, so the case ends here.
    if (!k.vaults) {
        EXPECT_FALSE(parkour().isparkour);
        return;
    }
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(c->canrotate);
    const float farFace = k.faceAhead + content::kVaultDepth;
    // Starts far above the obstacles so that the first sample between the two faces replaces it.
    // The body's position is its centre, 1 m above the feet, hence the subtraction in the loop.
    float lowestOver = 100.0f;
    const int frames = RunUntil([&] {
        const Vector3 p = position();
        if (p.z > k.faceAhead && p.z < farFace) lowestOver = std::min(lowestOver, p.y - 1.0f);
        return !parkour().isparkour;
    }, 120);
    // Reaching the limit of 120 means the vault did not end, and the landing checks would then
    // read a player still in motion.
    ASSERT_LT(frames, 120);
    // The feet stay above the top all the way over, and the player lands beyond the far face.
    EXPECT_GT(lowestOver, k.height - 0.1f);
    EXPECT_GT(position().z, farFace);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_TRUE(c->canrotate);
    const float exitSpeed = body().velocity().magnitude();
    EXPECT_GE(exitSpeed, 5.0f - 0.01f);
    EXPECT_LE(exitSpeed, 10.0f + 0.01f);
    // The controller's own flags are read one frame after the parkour has ended, which gives it
    // time to take over the new state.
    Run(1);
    EXPECT_FALSE(c->IsVaulting);
    EXPECT_TRUE(c->Afterparkour);
}

// The low block is vaulted without jump, gun or no gun. The medium one needs jump and empty hands:
// with jump it vaults, without jump or with a gun it does not. The high one is refused with a gun
// too. The distance grows with the block, from 0.8 to 1.5 to 2.2 m.
INSTANTIATE_TEST_SUITE_P(Heights, VaultTest, ::testing::Values(
    VaultCase{content::kVaultLowTemplate, content::kVaultLowHeight, 0.8f, false, false, true},
    VaultCase{content::kVaultLowTemplate, content::kVaultLowHeight, 0.8f, false, true, true},
    VaultCase{content::kVaultMediumTemplate, content::kVaultMediumHeight, 1.5f, true, false, true},
    VaultCase{content::kVaultMediumTemplate, content::kVaultMediumHeight, 1.5f, false, false, false},
    VaultCase{content::kVaultMediumTemplate, content::kVaultMediumHeight, 1.5f, true, true, false},
    VaultCase{content::kVaultHighTemplate, content::kVaultHighHeight, 2.2f, true, false, true},
    VaultCase{content::kVaultHighTemplate, content::kVaultHighHeight, 2.2f, true, true, false}));

TEST_F(TraversalTest, VaultFollowsItsSplineFromStartThroughTheMiddleToTheEnd) {
    StartLowVault();
    ASSERT_TRUE(parkour().Vaulting);
    BezierSpline& spline = *parkour().VaultSpline;
    // The three points are taken while the spline lies over the obstacle. Once the vault ends it
    // hangs under the player again, and points read then would no longer describe the path.
    const Vector3 start = spline.GetPoint(0.0f), middle = spline.GetPoint(0.5f), end = spline.GetPoint(1.0f);
    EXPECT_LT((position() - start).magnitude(), 0.3f);
    RunUntil([&] { return parkour().progress >= 0.5f; }, 60);
    // The body chases the path point with a short lag, so it is near but behind the middle.
    EXPECT_LT((position() - middle).magnitude(), 0.8f);
    RunUntil([&] { return !parkour().isparkour; }, 60);
    EXPECT_LT((position() - end).magnitude(), 0.8f);
    // The spline is back on the player at its rest place.
    EXPECT_EQ(spline.transform().parent(), &player->transform());
    EXPECT_EQ(spline.transform().localPosition(), parkour().VaultSplineDefaultLoc);
}

class VaultExitTest : public TraversalTest, public ::testing::WithParamInterface<float> {};

TEST_P(VaultExitTest, ExitSpeedIsTheEntrySpeedClampedToFiveToTen) {
    const float entry = GetParam();
    StartLowVault();
    ASSERT_TRUE(parkour().Vaulting);
    // Overwriting the recorded speed tests the clamp without a real run-up: 20 comes out as 10,
    // and 2 as 5.
    parkour().speed = entry;  // the speed recorded at the start
    RunUntil([&] { return !parkour().isparkour; }, 120);
    // The expected value knows just the two limits, so an entry speed between 5 and 10 would need
    // its own expectation.
    EXPECT_NEAR(body().velocity().magnitude(), entry > 10.0f ? 10.0f : 5.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Entries, VaultExitTest, ::testing::Values(20.0f, 2.0f));

TEST_F(TraversalTest, HoldingJumpAtTheEndOfAVaultBoosts) {
    StartLowVault();
    // Jump is held from here until after the vault has ended, so it is down at the moment of the
    // exit.
    Hold(kJump);
    RunUntil([&] { return !parkour().isparkour; }, 120);
    Run(7);  // 0.1 s
    const ParkourPlayer& p = parkour();
    EXPECT_NEAR(body().velocity().y, p.JumpPadUpMultiplier, 1.0f);
}

TEST_F(TraversalTest, CrouchedPlayerNeverVaults) {
    Floor();
    SpawnPlayer();
    // Crouch is held before the block appears. The same block at the same 0.8 m is vaulted by a
    // standing player in the table above.
    Hold(kCrouch);
    Run(10);
    Place(content::kVaultLowTemplate, {0.0f, 0.0f, 0.8f});
    Axis("Vertical", 1.0f);
    Run(10);
    EXPECT_FALSE(parkour().Vaulting);
}

class ClimbTest : public TraversalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClimbTest, ClimbsAClearLedgeButNotOneWithSomethingAbove) {
    const bool blocked = GetParam();
    Floor();
    SpawnPlayer();
    Run(5);
    Place(content::kClimbLedgeTemplate, {0.0f, 0.0f, 0.75f});
    // The box covers heights 2.7 to 3.3 and z from 0.5 to 2.5, so it hangs over the ledge at 0.75
    // and takes the room a climber would need.
    if (blocked) Box("Above", {0.0f, 3.0f, 1.5f}, {3.0f, 0.6f, 2.0f}, "Untagged");
    // No key is pressed in this test: nearness to the ledge is enough to start the climb.
    Run(3);
    EXPECT_EQ(parkour().Climbing, !blocked);
    if (blocked) return;
    Run(2);
    EXPECT_TRUE(c->IsClimbing);
    RunUntil([&] { return !parkour().isparkour; }, 120);
    // The extra frames let the player come to rest, since the height is compared to within 0.15 m.
    Run(30);
    EXPECT_NEAR(position().y - 1.0f, content::kLedgeHeight, 0.15f);
    EXPECT_GT(position().z, 0.75f);
    EXPECT_FALSE(c->IsClimbing);
}

INSTANTIATE_TEST_SUITE_P(AboveTheLedge, ClimbTest, ::testing::Values(false, true));

class EnemyInTheWayTest : public TraversalTest, public ::testing::WithParamInterface<bool EnemyAI::*> {};

// An enemy's bones are no ledge or vault block: running into one moves nobody onto it.
TEST_P(EnemyInTheWayTest, RunningIntoAnEnemyNeverClimbsOrVaultsOntoIt) {
    content::RegisterEnemyTemplate(engine);
    Floor();
    SpawnPlayer();
    Run(5);
    Entity& enemy = Place(content::kEnemyTemplateName, {0.0f, 0.0f, 1.2f}, 180.0f);
    // The parameter is a pointer to one of the kind flags, so this line switches on the kind under
    // test on whichever child holds the EnemyAI.
    enemy.GetInChildren<EnemyAI>(true)->*GetParam() = true;
    Run(2);
    Axis("Vertical", 1.0f);
    // Gathered on every frame, because a traversal that began and ended within the run would not
    // show in a check at the end.
    bool traversed = false;
    RunUntil([&] {
        traversed = traversed || parkour().isparkour || c->IsClimbing || c->IsVaulting;
        return traversed;
    }, 120);
    EXPECT_FALSE(traversed);
    EXPECT_LT(position().y, 1.3f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyInTheWayTest,
                         ::testing::Values(&EnemyAI::ZombieEnemy, &EnemyAI::MeleeEnemy, &EnemyAI::PistolEnemy));

}  // namespace
}  // namespace vl::testing
