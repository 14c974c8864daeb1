/*
 * These tests build ropes, ride them and force a hard landing, then read the result from the
 * parkour, the controller and the body. A rope lays collider segments between its two ends, and
 * touching one attaches the rider, who leaves at the far end or by jumping. The ride tests share
 * one rope and two decks, which must be built before the player is spawned onto them.
 */
#include "TraversalFixture.h"

#include "platform/anim/Animator.h"
#include "player/movement/Zipline.h"
#include "player/movement/ZiplineCollider.h"

namespace vl::testing {
namespace {

struct SegmentCase {
    float length;
    float spacing;
    // One entry per expected segment, so its length is also the expected count.
    std::vector<float> progress;
};

class ZiplineSegmentTest : public TraversalTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(ZiplineSegmentTest, SegmentsAreLaidAlongTheRopeWithTheirProgress) {
    const SegmentCase& k = GetParam();
    Entity& rope = engine.scene().CreateEntity("Rope");
    Zipline& z = rope.Add<Zipline>();
    Entity& start = engine.scene().CreateEntity("S", &rope.transform());
    Entity& end = engine.scene().CreateEntity("E", &rope.transform());
    end.transform().SetLocalPosition({0.0f, 0.0f, k.length});
    z.start = start;
    z.end = end;
    // Ends, spacing and prefab are all set before the first frame, in which the rope lays its
    // segments.
    z.segmentdistance = k.spacing;
    z.ColliderPrefab = content::kZiplineSegmentTemplate;
    Run(1);
    std::vector<ZiplineCollider*> segments;
    engine.scene().FindAll<ZiplineCollider>(segments);
    ASSERT_EQ(segments.size(), k.progress.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        EXPECT_NEAR(segments[i]->RelativeSplineProgress, k.progress[i], 1e-5f);
        // With 3 m spacing the segments stand at z = 2, 5, 8 and 11, while their progress counts
        // from 0 in steps of spacing / length.
        EXPECT_NEAR(segments[i]->transform().position().z, static_cast<float>(i + 1) * k.spacing - 1.0f, 1e-4f);
        EXPECT_EQ(segments[i]->Zipline.Get(), &z);
    }
}

// On 10 m the steps are 0, 0.3, 0.6 and 0.9. On 9 m the spacing divides evenly, and no fourth
// segment appears at progress 1. A spacing of zero must give no segments.
INSTANTIATE_TEST_SUITE_P(Ropes, ZiplineSegmentTest, ::testing::Values(
    SegmentCase{10.0f, 3.0f, {0.0f, 0.3f, 0.6f, 0.9f}},
    SegmentCase{9.0f, 3.0f, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}},
    SegmentCase{10.0f, 0.0f, {}}));

// A rope from z = 0 to 30 at the rider's height over a Wall-tagged platform at each end.
class ZiplineRideTest : public TraversalTest {
protected:
    // The start deck reaches to z = 1 and the end deck begins at z = 25, lower by the rope's drop,
    // so the gap between them has to be ridden.
    void Build() {
        Box("StartDeck", {0.0f, -0.5f, -3.0f}, {6.0f, 1.0f, 8.0f}, "Wall");
        Box("EndDeck", {0.0f, -content::kZiplineDrop - 0.5f, 40.0f}, {6.0f, 1.0f, 30.0f}, "Wall");
        rope = &Place(content::kZiplineTemplate, {0.0f, 1.5f, 0.0f});
    }
    Entity* rope = nullptr;
};

TEST_F(ZiplineRideTest, PolesArePlantedAndTheRideRunsAtZiplineSpeed) {
    Build();
    SpawnPlayer({0.0f, 0.0f, -1.0f});
    Run(2);
    std::vector<BoxCollider*> boxes;
    int poles = 0;
    engine.scene().FindAll<BoxCollider>(boxes);
    // Poles are told from the other boxes by their exact width of 0.3, so changing that width in
    // the template breaks this count.
    for (BoxCollider* b : boxes)
        if (b->entity().transform().localScale().x == 0.3f) ++poles;
    EXPECT_EQ(poles, 2);
    // Jump off the deck forwards into the first segment.
    Axis("Vertical", 1.0f);
    body().SetVelocity({0.0f, 3.0f, 4.0f});
    RunUntil([&] { return parkour().Zipline; }, 60);
    ASSERT_TRUE(parkour().Zipline);
    Axis("Vertical", 0.0f);
    Run(10);
    EXPECT_TRUE(c->IsZiplining);
    EXPECT_TRUE(c->canrotate);
    EXPECT_FALSE(body().isKinematic);
    const float z0 = position().z;
    Run(12);
    // Speed is measured along z alone. For a rope 30 m long in z with a 4 m drop, that share is 30
    // / sqrt(916), about 0.99 of the ride speed.
    EXPECT_NEAR((position().z - z0) / (12.0f * kFrame), parkour().ZiplineSpeed * 30.0f / std::sqrt(900.0f + 16.0f), 3.0f);
    RunUntil([&] { return !parkour().Zipline; }, 120);
    EXPECT_FALSE(c->IsZiplining);
    EXPECT_GT(position().z, 25.0f);
}

TEST_F(ZiplineRideTest, JumpingOffRestoresTheAttachVelocityThenBoosts) {
    Build();
    SpawnPlayer({0.0f, 0.0f, -1.0f});
    Run(2);
    body().SetVelocity({0.0f, 3.0f, 4.0f});
    RunUntil([&] { return parkour().Zipline; }, 60);
    ASSERT_TRUE(parkour().Zipline);
    Run(10);
    Tap(kJump);
    EXPECT_FALSE(parkour().Zipline);
    const Zipline& z = *rope->Get<Zipline>();
    // Jumping off shuts the rope to new riders, with its timer at most about one frame away from
    // 1.
    EXPECT_FALSE(z.CanZipline);
    EXPECT_NEAR(z.timer, 1.0f, kFrame + 1e-3f);
    Run(6);
    EXPECT_NEAR(body().velocity().y, parkour().JumpPadUpMultiplier, 1.0f);
}

TEST_F(TraversalTest, HeavyLandingLocksMovementAndLookUntilItEnds) {
    Floor();
    SpawnPlayer();
    Run(3);
    // Playing the state directly stands in for a real fall: the locks follow the animation, and
    // must be released once it is over.
    rolling().anim->Play("HardLand", 0, 0.0f);
    Run(2);
    EXPECT_TRUE(c->IsRolling);
    EXPECT_FALSE(c->CanMove);
    EXPECT_FALSE(c->canrotate);
    Run(60);
    EXPECT_FALSE(c->IsRolling);
    EXPECT_TRUE(c->CanMove);
    EXPECT_TRUE(c->canrotate);
}

}  // namespace
}  // namespace vl::testing
