// What an enemy knows of the player: sight through walls and other enemies, the distance sample and
// the movement estimate on their repeats, the alert and how far it travels, giving up, switching off.
#include "enemies/EnemyFixture.h"

namespace vl::testing {
namespace {

// A sees the player; B and D are its neighbours (15 and 19 units); C is 8 units from B but 23 from A.
struct AlertScene {
    EnemyParts a, b, c, d;
};

class PerceptionTest : public EnemyTest {
protected:
    AlertScene BuildAlertScene() {
        AlertScene s;
        s.a = Enemy({2.0f, 0.0f, 3.0f}, 4.0f, "A");
        s.b = Enemy({2.0f, 0.0f, 18.0f}, 1.0f, "B");
        s.c = Enemy({2.0f, 0.0f, 26.0f}, 1.0f, "C");
        s.d = Enemy({-2.0f, 0.0f, -15.5f}, 1.0f, "D");
        for (EnemyParts* p : {&s.a, &s.b, &s.c, &s.d}) p->ai->StopLookDistance = 40.0f;
        return s;
    }
};

enum class Blocker { None, Wall, OtherEnemy };
struct SightCase {
    Blocker blocker;
    bool lineOfSight;
    bool blockedByEnemy;
};
class SightTest : public EnemyTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightTest, SightIsBlockedByAWallAndByAnotherEnemy) {
    const SightCase& k = GetParam();
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 12.0f});
    if (k.blocker == Blocker::Wall) Box("Cover", {0.0f, 1.0f, 6.0f}, {4.0f, 2.0f, 0.3f}, "Wall");
    if (k.blocker == Blocker::OtherEnemy) Enemy({0.0f, 0.0f, 6.0f}, 2.0f, "Blocker");
    Run(2);
    e.ai->IsAlerted = true;
    Run(40);  // at least one sight test while alerted
    EXPECT_TRUE(e.ai->IsAlerted);
    EXPECT_EQ(e.ai->LineOfSight, k.lineOfSight);
    EXPECT_EQ(e.ai->BlockedbyEnemy, k.blockedByEnemy);
}
INSTANTIATE_TEST_SUITE_P(Blockers, SightTest,
                         ::testing::Values(SightCase{Blocker::None, true, false},
                                           SightCase{Blocker::Wall, false, false},
                                           SightCase{Blocker::OtherEnemy, false, true}));

TEST_F(PerceptionTest, AnUnalertedEnemyKeepsItsLastSightButStillSamplesTheDistance) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 12.0f});
    Run(2);
    e.ai->IsAlerted = true;
    Run(40);
    ASSERT_TRUE(e.ai->LineOfSight);
    e.ai->IsAlerted = false;
    Box("Cover", {0.0f, 1.0f, 6.0f}, {4.0f, 2.0f, 0.3f}, "Wall");
    e.content->transform().SetPosition({0.0f, 0.0f, 14.0f});
    Run(40);
    EXPECT_TRUE(e.ai->LineOfSight);
    EXPECT_NEAR(e.ai->sqrdist, 14.0f * 14.0f + 1.0f, 0.5f);  // the player's centre is 1 m up
}

// Frames at which the samples changed while the enemy walks along x, a little faster each frame.
TEST_F(PerceptionTest, DistanceRefreshesEveryHalfSecondAndTheMovementEstimateEveryFifth) {
    World();
    EnemyParts e = Enemy({-5.0f, 0.0f, 12.0f});
    Run(1);
    std::vector<int> distanceChanges, estimateChanges;
    float lastDistance = e.ai->sqrdist;
    Vector3 lastEstimate = e.ai->relativeTransform;
    for (int frame = 0; frame < 180; ++frame) {
        const float step = 0.02f + 0.0004f * static_cast<float>(frame);  // m this frame
        Vector3 p = e.content->transform().position();
        p.x += step;
        e.content->transform().SetPosition(p);
        Run(1);
        if (e.ai->sqrdist != lastDistance) distanceChanges.push_back(frame);
        if (e.ai->relativeTransform != lastEstimate) {
            estimateChanges.push_back(frame);
            // The displacement over 0.1 s: six or seven frames' steps, as the frame clock falls.
            EXPECT_GT(e.ai->relativeTransform.x, 5.0f * (step - 0.003f));
            EXPECT_LT(e.ai->relativeTransform.x, 7.0f * step + 1e-3f);
        }
        lastDistance = e.ai->sqrdist;
        lastEstimate = e.ai->relativeTransform;
    }
    ASSERT_GE(distanceChanges.size(), 5u);
    for (size_t i = 1; i < distanceChanges.size(); ++i)
        EXPECT_NEAR(distanceChanges[i] - distanceChanges[i - 1], 30, 1) << i;
    ASSERT_GE(estimateChanges.size(), 12u);
    for (size_t i = 1; i < estimateChanges.size(); ++i)
        EXPECT_NEAR(estimateChanges[i] - estimateChanges[i - 1], 12, 1) << i;
}

TEST_F(PerceptionTest, AnAlertSpreadsOnceToNeighboursWithinTwentyUnitsAndNoFurther) {
    World();
    AlertScene s = BuildAlertScene();
    Run(30);
    EXPECT_TRUE(s.a.ai->IsAlerted);
    EXPECT_TRUE(s.b.ai->IsAlerted);
    EXPECT_TRUE(s.d.ai->IsAlerted);
    EXPECT_TRUE(s.b.ai->tempAlert);  // so B never passes it on
    EXPECT_FALSE(s.c.ai->IsAlerted);

    // A has spread its alert: a neighbour that calms down is not alerted again by it.
    s.b.ai->IsAlerted = false;
    Run(30);
    EXPECT_FALSE(s.b.ai->IsAlerted);
    EXPECT_FALSE(s.c.ai->IsAlerted);
}

class AlertCapTest : public PerceptionTest, public ::testing::WithParamInterface<int> {};

// The parameter is the director's count; -1 is a scene without a director.
TEST_P(AlertCapTest, ACountAboveFourStopsSpreadingAndGunfireButNotBeingSeenOrHit) {
    const int count = GetParam();
    const bool spreads = count <= EnemyAI::kAlertCap;
    World(count >= 0);
    if (director != nullptr) director->enemiesAlerted = count;
    AlertScene s = BuildAlertScene();
    EnemyParts deaf = Enemy({-8.0f, 0.0f, 24.0f}, 0.5f, "Deaf");  // beyond A's reach
    EnemyParts hit = Enemy({8.0f, 0.0f, -17.0f}, 0.5f, "Hit");
    hit.ai->StopLookDistance = 40.0f;
    deaf.ai->StopLookDistance = 40.0f;
    Run(2);
    deaf.ai->Alerted();
    hit.health->GetDamage(1.0f);
    Run(30);
    EXPECT_TRUE(s.a.ai->IsAlerted);
    EXPECT_TRUE(hit.ai->IsAlerted);
    EXPECT_EQ(deaf.ai->IsAlerted, spreads);
    EXPECT_EQ(s.b.ai->IsAlerted, spreads);
    EXPECT_FALSE(s.c.ai->IsAlerted);
}
INSTANTIATE_TEST_SUITE_P(Counts, AlertCapTest, ::testing::Values(4, 5, -1));

TEST_F(PerceptionTest, AGunfireAlertIsNotPassedOn) {
    World();
    EnemyParts heard = Enemy({0.0f, 0.0f, 10.0f}, 0.5f, "Heard");
    EnemyParts near = Enemy({3.0f, 0.0f, 12.0f}, 0.5f, "Near");
    Run(2);
    heard.ai->Alerted();
    Run(30);
    EXPECT_TRUE(heard.ai->IsAlerted);
    EXPECT_FALSE(near.ai->IsAlerted);
}

struct LookCase {
    float stopLook;
    bool alerted;
};
class LookRangeTest : public EnemyTest, public ::testing::WithParamInterface<LookCase> {};

// The player stands 5.5 m away, inside the sensor; the squared distance the enemy samples is 31.25.
TEST_P(LookRangeTest, AnEnemyJustBeyondItsLookRangeDropsTheSensorsAlertInTheSameFrame) {
    const LookCase& k = GetParam();
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 5.5f}, 8.0f);
    e.ai->StopLookDistance = k.stopLook;
    EnemyParts neighbour = Enemy({3.0f, 0.0f, 9.0f}, 0.5f, "Neighbour");
    bool everAlerted = false;
    for (int frame = 0; frame < 60; ++frame) {
        Run(1);
        everAlerted = everAlerted || e.ai->IsAlerted;
    }
    EXPECT_EQ(everAlerted, k.alerted);
    EXPECT_EQ(neighbour.ai->IsAlerted, k.alerted);
}
INSTANTIATE_TEST_SUITE_P(Ranges, LookRangeTest,
                         ::testing::Values(LookCase{5.0f, false}, LookCase{7.0f, true}));

TEST_F(PerceptionTest, BeyondThirtyUnitsTheEnemySwitchesOffJumpsHomeAndComesBackThere) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 25.0f});
    e.ai->StopLookDistance = 40.0f;
    Run(2);
    e.health->GetDamage(10.0f);
    Run(2);
    ASSERT_TRUE(e.check->IsEnabled);
    e.content->transform().SetPosition({0.0f, 0.0f, 31.0f});
    Run(31);
    EXPECT_FALSE(e.check->IsEnabled);
    EXPECT_FALSE(e.content->activeSelf());
    EXPECT_TRUE(e.check->cc->enabled());
    EXPECT_EQ(e.content->transform().position(), Vector3(0.0f, 0.0f, 25.0f));

    e.check->Enable();  // what the director does within 40 units
    Run(31);
    EXPECT_TRUE(e.check->IsEnabled);
    EXPECT_TRUE(e.content->activeInHierarchy());
    EXPECT_FALSE(e.check->cc->enabled());
    EXPECT_NEAR(e.content->transform().position().z, 25.0f, 1e-4f);
    EXPECT_FLOAT_EQ(e.health->Health, 90.0f);  // kept through the switch-off
    EXPECT_TRUE(e.ai->IsAlerted);
}

TEST_F(PerceptionTest, GroundSnappingHoldsTheEnemyOnAStepButNotInsideAnActionWindow) {
    World();
    Box("Step", {0.0f, 0.25f, 12.0f}, {4.0f, 0.5f, 4.0f}, "Untagged");
    EnemyParts e = Enemy({0.0f, 0.5f, 12.0f});
    Run(2);
    e.ai->Action(1.0f);
    e.body->useGravity = false;
    e.content->transform().SetPosition({0.0f, 0.9f, 12.0f});
    Run(30);
    EXPECT_NEAR(e.content->transform().position().y, 0.9f, 1e-3f);
    Run(50);
    EXPECT_NEAR(e.content->transform().position().y, 0.5f, 1e-3f);
}

// The ground ray's hit wobbles by a fraction of a millimetre; a standing enemy that followed it would
// count as moved at every snap, and the physics would re-place its whole body each time.
TEST_F(PerceptionTest, AnEnemyStandingOnLevelGroundIsNotMovedByItsGroundSnaps) {
    World();
    EnemyParts e = Enemy({3.0f, 0.0f, 12.0f});
    Run(30);
    const std::uint64_t settled = e.content->transform().changeStamp();
    const float height = e.content->transform().position().y;
    Run(60);  // a dozen snaps
    EXPECT_EQ(e.content->transform().changeStamp(), settled);
    EXPECT_NEAR(height, 0.0f, 1e-3f);
}

TEST_F(PerceptionTest, NoGroundBelowKillsTheEnemyWithoutCreditOrDrop) {
    World();
    EnemyParts e = Enemy({15.0f, 3.0f, 10.0f});  // beside the floor
    e.ai->PistolEnemy = true;
    e.ai->pistol_HP = 80;
    Run(2);
    EXPECT_TRUE(e.health->Dead);
    EXPECT_LE(e.health->Health, 0.0f);
    EXPECT_FALSE(e.ai->enabled());
    EXPECT_FALSE(e.hips->isKinematic);
    EXPECT_EQ(director->enemies_sus_killed, 0);
    EXPECT_EQ(director->enemies_unsuspected_killed, 0);
    EXPECT_TRUE(director->mercDrops.empty());
}

}  // namespace
}  // namespace vl::testing
