#include "TraversalFixture.h"

#include "platform/anim/Animator.h"
#include "player/movement/ClimbObject.h"

namespace vl::testing {
namespace {

constexpr float kLadderAt = 1.0f;  // z of the rungs' near face

class LadderTest : public TraversalTest {
protected:
    // The player's feet just short of the rungs, so the ladder sensor feels them on the first frames.
    void Build(float ladderYaw = 0.0f) {
        Floor();
        ladder = &Place(content::kLadderTemplate, {0.0f, 0.0f, kLadderAt}, ladderYaw);
        SpawnPlayer({0.2f, 0.0f, kLadderAt - 0.6f});
    }
    const Transform& hold() const { return ladder->Get<ClimbObject>()->StartObject->transform(); }
    Entity* ladder = nullptr;
};

TEST_F(LadderTest, TakingALadderHangsThePlayerAtItsHoldFacingTheRungs) {
    Build(20.0f);
    RunUntil([&] { return parkour().Laddering; }, 20);
    ASSERT_TRUE(parkour().Laddering);
    const float takenAt = position().y;
    EXPECT_TRUE(parkour().isparkour);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_EQ(parkour().LadderLocRot.Get(), &hold().entity());
    Run(40);
    EXPECT_TRUE(c->IsLaddering);
    EXPECT_TRUE(c->IsParkour);
    // Without input the player stays where it took the ladder, pulled onto the hold's line and turned to it.
    EXPECT_NEAR(position().y, takenAt, 1e-3f);
    EXPECT_NEAR(position().x, hold().position().x, 0.02f);
    EXPECT_NEAR(position().z, hold().position().z, 0.02f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 20.0f, 1.0f);
    EXPECT_FALSE(parkour().legsrenderer->activeSelf());
}

TEST_F(LadderTest, ClimbingToTheTopLeavesByTheLedgeClimbOntoTheWall) {
    Build();
    RunUntil([&] { return parkour().Laddering; }, 20);
    ASSERT_TRUE(parkour().Laddering);
    Axis("Vertical", 1.0f);
    const int up = RunUntil([&] { return !parkour().Laddering; }, 200);
    ASSERT_LT(up, 200);
    // The top exit hands over to the climb in the next frame, with no new ladder for a second.
    EXPECT_GT(parkour().CanLadderTimer, 0.9f);
    Run(1);
    EXPECT_TRUE(parkour().Climbing);
    Axis("Vertical", 0.0f);
    RunUntil([&] { return !parkour().isparkour; }, 120);
    Run(30);
    EXPECT_NEAR(position().y - 1.0f, content::kLadderHeight, 0.15f);
    EXPECT_GT(position().z, kLadderAt + 0.1f);
    EXPECT_TRUE(parkour().legsrenderer->activeSelf());
    EXPECT_FALSE(c->IsLaddering);
}

enum class Drop { Jump, StickDownOnTheGround };

class LadderDropTest : public LadderTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(LadderDropTest, DroppingOffBlocksLaddersForOneSecond) {
    Build();
    RunUntil([&] { return parkour().Laddering; }, 20);
    ASSERT_TRUE(parkour().Laddering);
    Run(20);
    if (GetParam() == Drop::Jump) {
        Tap(kJump);
    } else {
        Axis("Vertical", -1.0f);
        Run(1);
        Axis("Vertical", 0.0f);
    }
    Run(1);
    ASSERT_FALSE(parkour().Laddering);
    EXPECT_FALSE(parkour().isparkour);
    EXPECT_FALSE(body().isKinematic);
    // Still against the rungs: the ladder is refused for a second, then taken again.
    Run(50);
    EXPECT_TRUE(parkour().LadderDetect->Obstruction);
    EXPECT_FALSE(parkour().Laddering);
    RunUntil([&] { return parkour().Laddering; }, 20);
    EXPECT_TRUE(parkour().Laddering);
}

INSTANTIATE_TEST_SUITE_P(Exits, LadderDropTest, ::testing::Values(Drop::Jump, Drop::StickDownOnTheGround));

TEST_F(TraversalTest, LadderIsNotTakenWithAGunInHand) {
    Floor();
    Place(content::kLadderTemplate, {0.0f, 0.0f, kLadderAt});
    SpawnPlayer({0.0f, 0.0f, kLadderAt - 0.6f});
    c->UsingGun = true;
    Run(20);
    EXPECT_TRUE(parkour().LadderDetect->Obstruction);
    EXPECT_FALSE(parkour().Laddering);
}

// Jump pad: standing on it with jump pressed that frame launches along the player's own arc.
TEST_F(TraversalTest, JumpPadLaunchesAlongItsArcAndHandsBackToPhysics) {
    Floor();
    Place(content::kJumpPadTemplate, {0.0f, 0.0f, 0.0f});
    SpawnPlayer({0.0f, 0.1f, 0.0f});
    Run(10);
    ASSERT_TRUE(parkour().JumpPad->Obstruction);
    EXPECT_FALSE(parkour().isparkour);
    BezierSpline& arc = *parkour().JumppadSpline;
    Tap(kJump);
    ASSERT_TRUE(parkour().isparkour);
    EXPECT_EQ(parkour().currentspline.Get(), &arc);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(c->canrotate);
    EXPECT_FALSE(parkour().Vaulting);
    EXPECT_FALSE(parkour().Climbing);
    Run(1);
    EXPECT_TRUE(c->IsParkour);
    // The arc is frozen in the world where the launch found it.
    const Vector3 middle = arc.GetPoint(0.5f), end = arc.GetPoint(1.0f);
    EXPECT_EQ(arc.transform().parent(), nullptr);
    RunUntil([&] { return parkour().progress >= 0.5f; }, 120);
    EXPECT_LT((position() - middle).magnitude(), 1.5f);
    EXPECT_GT(position().y, 4.0f);
    RunUntil([&] { return !parkour().isparkour; }, 120);
    EXPECT_LT((position() - end).magnitude(), 1.5f);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_TRUE(c->canrotate);
    EXPECT_EQ(arc.transform().parent(), &player->transform());
    Run(1);
    EXPECT_FALSE(c->IsParkour);
    EXPECT_TRUE(c->Afterparkour);
    // Afterparkour lasts until the player stands on the ground again.
    RunUntil([&] { return c->Grounded(); }, 120);
    Run(2);
    EXPECT_FALSE(c->Afterparkour);
}

struct PadRefusal {
    const char* name;
    bool space;
    bool crouched;
};

class JumpPadRefusalTest : public TraversalTest, public ::testing::WithParamInterface<PadRefusal> {};

TEST_P(JumpPadRefusalTest, NoLaunchWithoutAJumpPressOrWhileCrouched) {
    const PadRefusal& k = GetParam();
    Floor();
    Place(content::kJumpPadTemplate, {0.0f, 0.0f, 0.0f});
    SpawnPlayer({0.0f, 0.1f, 0.0f});
    if (k.crouched) Hold(kCrouch);
    Run(20);
    ASSERT_TRUE(parkour().JumpPad->Obstruction);
    if (k.space) Tap(kJump);
    for (int i = 0; i < 20; ++i) {
        Run(1);
        EXPECT_FALSE(parkour().isparkour && parkour().currentspline.Get() == parkour().JumppadSpline.Get()) << k.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Pad, JumpPadRefusalTest, ::testing::Values(
    PadRefusal{"standing still", false, false}, PadRefusal{"crouched", true, true}),
    [](const auto& info) { return std::string(info.param.crouched ? "Crouched" : "NoJump"); });

// Side bar: a pole at the origin; its spline runs from z = -2 (t = 0) to z = 2 (t = 1) on its left.
class SideBarTest : public TraversalTest {
protected:
    // The player's feet at `feet`, facing along +z (yaw 0) or -z (yaw 180), running with the stick at `stick`.
    void RunPast(const Vector3& feet, float yaw, float stick) {
        Floor();
        bar = &Place(content::kSideBarTemplate, Vector3::zero());
        player = Spawn(content::kPlayerTemplateName, feet + Vector3(0.0f, 1.0f, 0.0f),
                       Quaternion::Euler(0.0f, yaw, 0.0f));
        c = player->Get<RigidbodyFirstPersonController>();
        Run(3);
        Axis("Vertical", stick);
    }
    BezierSpline& spline() const { return *bar->GetInChildren<BezierSpline>(); }
    Entity* bar = nullptr;
};

TEST_F(SideBarTest, PassingTooSlowlyDoesNothing) {
    RunPast({-1.0f, 0.0f, -3.0f}, 0.0f, 1.0f);
    c->movementSettings.ForwardSpeed *= 0.15f;  // a walker who never reaches 2 m/s
    float fastest = 0.0f;
    for (int i = 0; i < 240 && position().z < 2.0f; ++i) {
        Run(1);
        fastest = std::max(fastest, c->relativeMovement.z);
        EXPECT_FALSE(parkour().isparkour);
        EXPECT_FALSE(parkour().IsAfterBar);
    }
    EXPECT_GT(position().z, 0.5f);  // the sensor had the pole in it
    EXPECT_LT(fastest, 2.0f);
}

TEST_F(SideBarTest, RunningPastSwingsForwardAlongTheSplineAtConstantHeight) {
    RunPast({-1.0f, 0.0f, -14.0f}, 0.0f, 1.0f);
    RunUntil([&] { return parkour().isparkour; }, 240);
    ASSERT_TRUE(parkour().isrightbar);
    EXPECT_FALSE(parkour().isleftbar);
    EXPECT_EQ(parkour().currentspline.Get(), &spline());
    EXPECT_TRUE(parkour().RotateWithSpline);
    EXPECT_FALSE(parkour().SplineIsPlayerParent);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(c->canrotate);
    const float height = parkour().ypos_sidebar;
    float widest = 0.0f;
    const int frames = RunUntil([&] {
        EXPECT_FLOAT_EQ(position().y, height);
        widest = std::min(widest, position().x);
        return !parkour().isparkour;
    }, 60);
    // 0.3 s of travel, out around the pole on the spline's bulge.
    EXPECT_NEAR(frames * kFrame, parkour().traveltimeBar, 3.0f * kFrame);
    EXPECT_LT(widest, -1.2f);
    EXPECT_GT(position().z, 0.5f);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_TRUE(c->canrotate);
    const float exit = body().velocity().magnitude();
    EXPECT_GE(exit, 5.0f - 1e-3f);
    EXPECT_LE(exit, 10.0f + 1e-3f);
    EXPECT_GT(body().velocity().z, 0.9f * exit);
    // No second bar until 0.5 s after the end.
    EXPECT_TRUE(parkour().IsAfterBar);
    Run(27);
    EXPECT_TRUE(parkour().IsAfterBar);
    Run(5);
    EXPECT_FALSE(parkour().IsAfterBar);
}

TEST_F(SideBarTest, ComingFromTheFarEndTravelsTheSplineBackwards) {
    RunPast({-1.2f, 0.0f, 14.0f}, 180.0f, 1.0f);
    RunUntil([&] { return parkour().isparkour; }, 240);
    ASSERT_TRUE(parkour().isleftbar);
    EXPECT_FALSE(parkour().isrightbar);
    float last = 1.0f;
    const int frames = RunUntil([&] {
        EXPECT_LE(parkour().progress, last);
        last = parkour().progress;
        return !parkour().isparkour;
    }, 60);
    EXPECT_LT(frames, 60);
    EXPECT_LT(position().z, -1.0f);
    EXPECT_LT(body().velocity().z, -4.0f);
    EXPECT_FALSE(parkour().isleftbar);
    // Turned to face down the reversed tangent, the way it was going.
    EXPECT_LT(player->transform().forward().z, -0.8f);
}

// Monkey bars: a rig from z = 0 to 8 whose underside is at kMonkeyBarsHeight.
class MonkeyBarTest : public TraversalTest {
protected:
    void Build(float rigY = 0.0f) {
        Floor();
        Place(content::kMonkeyBarsTemplate, {0.0f, rigY, 0.0f});
        SpawnPlayer({0.0f, 0.0f, 0.6f});
        Run(5);
    }
    // Jumps up into the bars; returns false if no hang began within a second.
    bool JumpIntoBars(bool keepJumpHeld) {
        Hold(kJump);
        Run(1);
        if (!keepJumpHeld) Hold(kJump, false);
        return RunUntil([&] { return parkour().MonkeyBarring; }, 60) < 60;
    }
};

struct ReleaseCase {
    float pressAt;    // s into the hang the jump is held from (negative: held from the jump itself)
    float releaseAt;  // s into the hang the player lets go
};

class MonkeyBarReleaseTest : public MonkeyBarTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(MonkeyBarReleaseTest, JumpReleasesOnlyInsideTheWindowOfEachCycle) {
    const ReleaseCase& k = GetParam();
    Build();
    ASSERT_TRUE(JumpIntoBars(k.pressAt < 0.0f));
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(c->canrotate);
    Run(1);
    EXPECT_TRUE(c->IsMonkeyBarring);
    int frame = 1;
    for (; frame < 240 && parkour().MonkeyBarring; ++frame) {
        if (k.pressAt >= 0.0f && frame == static_cast<int>(std::lround(k.pressAt / kFrame))) Hold(kJump);
        Run(1);
    }
    EXPECT_NEAR(frame * kFrame, k.releaseAt, 3.0f * kFrame);
    EXPECT_FALSE(c->IsMonkeyBarring);
    Run(1);
    EXPECT_FALSE(parkour().isparkour);
    EXPECT_FALSE(body().isKinematic);
}

INSTANTIATE_TEST_SUITE_P(Windows, MonkeyBarReleaseTest, ::testing::Values(
    ReleaseCase{-1.0f, 0.7f},   // held all along: the first window opens at 0.7 s
    ReleaseCase{1.0f, 1.0f},    // inside the window
    ReleaseCase{1.4f, 2.7f}));  // refused until the next cycle's window

TEST_F(MonkeyBarTest, HangingPlayerFollowsTheAnchorAndTheReleaseBoostsUpAndForward) {
    Build();
    ASSERT_TRUE(JumpIntoBars(false));
    const Entity& anchor = *parkour().MonkeyBarLocRot;
    EXPECT_EQ(anchor.name(), "Anchor1");  // the end nearer the player
    EXPECT_TRUE(anchor.Get<Animator>()->enabled());
    Run(60);
    const Vector3 target = anchor.transform().position() - anchor.transform().forward() * 0.5f;
    EXPECT_LT((position() - target).magnitude(), 0.3f);
    EXPECT_GT(position().z, 1.5f);  // carried along the bars
    EXPECT_GT(position().y - 1.0f, 0.5f);
    Hold(kJump);
    RunUntil([&] { return !parkour().MonkeyBarring; }, 120);
    EXPECT_FALSE(anchor.Get<Animator>()->enabled());
    Hold(kJump, false);
    Run(4);  // the boost comes 0.05 s after the release
    EXPECT_NEAR(body().velocity().y, 10.0f, 1.0f);
    EXPECT_NEAR(body().velocity().z, 5.0f, 1.0f);
}

TEST_F(MonkeyBarTest, WalkingIntoTheSensorOnTheGroundNeverHangs) {
    Build(-0.6f);  // bars low enough for a standing player's sensor to feel
    Axis("Vertical", 0.5f);
    bool felt = false;
    for (int i = 0; i < 90; ++i) {
        Run(1);
        felt = felt || parkour().MonkeyBarDetect->Obstruction;
        EXPECT_FALSE(parkour().MonkeyBarring);
    }
    EXPECT_TRUE(felt);
    EXPECT_TRUE(c->Grounded());
}

}  // namespace
}  // namespace vl::testing
