/*
 * Tests small parts that hang on or near the player rig: footsteps, the upper-body pivot, the
 * grapple rope and the jump boost volume. Footsteps use the real player template, while the others
 * build just the entities they need and set the component's fields by hand. The tests step the
 * engine loop and then read back the result, such as a sound count, a rotation, line points or a
 * velocity, so the expected numbers depend on the 1/60 s frame.
 */
#include "TraversalFixture.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/CameraShake.h"
#include "platform/render/LineRenderer.h"
#include "player/movement/GrappleJiggle.h"
#include "player/movement/Jumpboost.h"
#include "player/movement/Legs.h"
#include "player/movement/TopRotate.h"

namespace vl::testing {
namespace {

// One row of the footstep test: the stick and the starting height decide whether steps are
// expected.
struct StepCase {
    const char* name;
    float stick;
    float feetY;  // the floor's top is at 0
    bool steps;
};

class FootstepTest : public TraversalTest, public ::testing::WithParamInterface<StepCase> {};

// The walk cycle's step events sound a footfall only when the player runs on the ground.
TEST_P(FootstepTest, StepEventsSoundOnlyWhileRunningOnTheGround) {
    const StepCase& k = GetParam();
    Floor();
    SpawnPlayer({0.0f, k.feetY, 0.0f});
    Legs& legs = *player->GetInChildren<Legs>();
    AudioSource& source = *legs._AudioSourceFootstep;
    // With no clips to choose from, the silent cases would prove nothing.
    ASSERT_FALSE(legs.footstep.empty());
    Run(10);
    Axis("Vertical", k.stick);
    int steps = 0, last = 0;
    // Both start outside the expected pitch range, so the first step replaces them.
    float lowest = 10.0f, highest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Run(1);
        // The count is polled after every frame, so the pitch read here belongs to the step just
        // heard, before a later one re-draws it.
        if (source.oneShotCount() > last) {
            ++steps;
            lowest = std::min(lowest, source.pitch());
            highest = std::max(highest, source.pitch());
        }
        last = source.oneShotCount();
    }
    if (!k.steps) {
        EXPECT_EQ(steps, 0) << k.name;
        return;
    }
    EXPECT_GE(steps, 3) << k.name;
    // Each step re-draws the pitch around the source's own.
    EXPECT_GE(lowest, 1.0f - legs.pitchvariance - 1e-4f);
    EXPECT_LE(highest, 1.0f + legs.pitchvariance + 1e-4f);
    // Equal extremes would mean that the steps shared one pitch.
    EXPECT_GT(highest - lowest, 0.0f);
}

// The falling case runs 100 frames, about 1.7 s; 40 m is enough height for that unless gravity
// exceeds 28.8 m/s^2.
INSTANTIATE_TEST_SUITE_P(Legs, FootstepTest, ::testing::Values(
    StepCase{"running", 1.0f, 0.0f, true},
    StepCase{"standing", 0.0f, 0.0f, false},
    StepCase{"falling", 1.0f, 40.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

float Degrees(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

// The upper-body pivot beside a camera shake in one small rig.
class TopRotateTest : public ::testing::Test {
protected:
    TopRotateTest() {
        // The pivot reaches the shake of its own rig only.
        Entity& rig = engine.scene().CreateEntity("Rig");
        shaker = &engine.scene().CreateEntity("Shake", &rig.transform()).Add<CameraShaker>();
        Entity& pivot = engine.scene().CreateEntity("Top", &rig.transform());
        top = &pivot.Add<TopRotate>();
        top->RotationSpeed = 2.0f;
        top->ReturnSpeed = 5.0f;
        // The hands hang under the pivot, so their local position is the offset that the pivot
        // gives them.
        top->TopShake = engine.scene().CreateEntity("Hands", &pivot.transform());
    }
    void Run(int frames) { engine.RunFrames(frames, kFrame); }
    Transform& hands() const { return top->TopShake->transform(); }

    Engine engine;
    CameraShaker* shaker = nullptr;
    TopRotate* top = nullptr;
};

TEST_F(TopRotateTest, TurnsTowardTheTargetEasingInAndReturnsToRestWhenReleased) {
    const Quaternion target = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    Run(1);
    top->isrotate = true;
    top->targetrotation = target;
    Run(1);
    const float first = Degrees(top->transform().rotation(), target);
    // One frame must start the turn without nearly finishing it: less than 10 of the 90 degrees
    // are done.
    EXPECT_GT(first, 80.0f);
    EXPECT_LT(first, 90.0f - 1e-3f);
    Run(30);  // t reaches 1 after 1 / RotationSpeed seconds
    EXPECT_LT(Degrees(top->transform().rotation(), target), 0.1f);
    top->isrotate = false;
    Run(1);
    const float back = Degrees(top->transform().localRotation(), Quaternion::identity());
    // The return is gradual too: the first frame gives back more than 1 but less than 20 degrees.
    EXPECT_LT(back, 89.0f);
    EXPECT_GT(back, 70.0f);
    Run(120);
    EXPECT_LT(Degrees(top->transform().localRotation(), Quaternion::identity()), 0.1f);
    // A new request starts its ease from the beginning again.
    top->isrotate = true;
    Run(1);
    // Same start and same target as the first request, so the first frame must leave the same
    // angle. Progress kept from the earlier turn would leave a smaller one.
    EXPECT_NEAR(Degrees(top->transform().rotation(), target), first, 0.5f);
}

TEST_F(TopRotateTest, TurnsToFaceAPoint) {
    Run(1);
    top->isrotatetowardspoint = true;
    top->targetlookat = {5.0f, 0.0f, 0.0f};
    Run(40);
    // 0.999 allows about 2.6 degrees of error from +x.
    EXPECT_GT(top->transform().forward().x, 0.999f);
}

TEST_F(TopRotateTest, HandsCounterTheCameraShakeAndRestExactlyWithoutOne) {
    // An offset to begin with shows that the pivot itself puts the hands back at exactly zero.
    hands().SetLocalPosition({0.1f, 0.0f, 0.0f});
    Run(2);
    EXPECT_FALSE(top->HandsWillShake);
    EXPECT_EQ(hands().localPosition(), Vector3::zero());
    shaker->ShakeOnce(3.0f, 7.0f, 0.1f, 0.5f);
    Run(3);
    for (int i = 0; i < 10; ++i) {
        // The pivot reads the shake as it stood before this frame's shake update.
        const Vector3 shake = shaker->transform().localPosition();
        Run(1);
        // A zero shake would let the comparison below pass with hands that do not move.
        ASSERT_NE(shake, Vector3::zero());
        EXPECT_TRUE(top->HandsWillShake);
        // The hands go half as far the opposite way: a shake of 0.02 up moves them 0.01 down.
        EXPECT_NEAR((hands().localPosition() - shake * -0.5f).magnitude(), 0.0f, 1e-5f);
    }
    Run(60);
    EXPECT_EQ(shaker->transform().localPosition(), Vector3::zero());
    EXPECT_FALSE(top->HandsWillShake);
    EXPECT_EQ(hands().localPosition(), Vector3::zero());
}

// The grapple rope drawn between a launcher and a hook `length` metres ahead.
struct RopeCase {
    float length;
    int points;
};

// Builds a rope from the origin along +z with one division per metre, so an inner point's index is
// also its distance from the launcher.
class GrappleJiggleTest : public ::testing::TestWithParam<RopeCase> {
protected:
    GrappleJiggle& Build(float length) {
        Entity& e = engine.scene().CreateEntity("Rope");
        GrappleJiggle& g = e.Add<GrappleJiggle>();
        g.rend = e.Add<LineRenderer>();
        g.Hookstart = engine.scene().CreateEntity("Launcher");
        g.Hook = engine.scene().CreateEntity("Hook");
        g.Hook->transform().SetPosition({0.0f, 0.0f, length});
        g.Amplitude = 0.5f;
        g.Division_Distance = 1.0f;
        g.CurvePeriod = 2.0f;
        g.PeriodDecreaseRate = 4.0f;  // straight after half a second
        return g;
    }
    Engine engine;
};

TEST_P(GrappleJiggleTest, WobblesAfterALaunchThenStraightens) {
    const RopeCase& k = GetParam();
    GrappleJiggle& g = Build(k.length);
    const LineRenderer& line = *g.rend;
    engine.RunFrames(2, kFrame);
    // Before a launch the rope is a straight line between its two ends.
    EXPECT_EQ(line.positionCount(), 2);
    g.HookLaunch();
    engine.RunFrames(1, kFrame);
    ASSERT_EQ(line.positionCount(), k.points);
    EXPECT_EQ(line.GetPosition(0), Vector3::zero());
    EXPECT_EQ(line.GetPosition(k.points - 1), Vector3(0.0f, 0.0f, k.length));
    float widest = 0.0f;
    for (int i = 1; i < k.points - 1; ++i) {
        const Vector3 p = line.GetPosition(i);
        // Inner points keep the 1 m spacing and the last one is pinned to the hook, so the final
        // gap takes up the difference: at 10.5 m with 10 points it runs from 8 to 10.5.
        EXPECT_NEAR(p.z, static_cast<float>(i), 1e-4f);
        widest = std::max(widest, std::abs(p.y));
    }
    EXPECT_GT(widest, 0.1f);
    // 40 frames are about 0.67 s, past the half second in which the wobble dies out.
    engine.RunFrames(40, kFrame);
    EXPECT_EQ(g.curveperiodtemp, 0.0f);
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), Vector3(0.0f, 0.0f, k.length));
}

// The half lengths pin down the rounding of length / Division_Distance: halves go to the even
// number, so 10.5 gives 10 points and 11.5 gives 12.
INSTANTIATE_TEST_SUITE_P(Lengths, GrappleJiggleTest, ::testing::Values(
    RopeCase{10.0f, 10}, RopeCase{10.5f, 10}, RopeCase{11.5f, 12}));

// Shares the parameterized fixture but runs once without a parameter, so GetParam must not be
// called here.
TEST_F(GrappleJiggleTest, HiddenRopeIsLeftAlone) {
    GrappleJiggle& g = Build(10.0f);
    engine.RunFrames(1, kFrame);
    g.rend->SetEnabled(false);
    g.HookLaunch();
    engine.RunFrames(1, kFrame);
    // The wobble does not run down while the renderer is disabled: the period is still at its full
    // launch value.
    EXPECT_EQ(g.curveperiodtemp, g.CurvePeriod);
    EXPECT_EQ(g.rend->positionCount(), 2);
}

// A boost volume with a free body in it: only a "Player" body holding jump is pushed, in its own frame.
struct BoostCase {
    const char* name;
    const char* tag;
    bool jump;
    bool boosted;
};

// No player is spawned here; the tag alone makes the body count as one. The fixture's helpers that
// read `player` would dereference null.
class JumpboostTest : public MovementTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(JumpboostTest, PushesAPlayerHoldingJumpWithItsLocalForce) {
    const BoostCase& k = GetParam();
    Entity& volume = engine.scene().CreateEntity("Boost");
    volume.transform().SetPosition({0.0f, 10.0f, 0.0f});
    BoxCollider& box = volume.Add<BoxCollider>();
    box.isTrigger = true;
    // The volume spans y = -10 to 30. From y = 5, with gravity near -9.81, the boosted body ends
    // around 15 and the falling one around 0, so neither leaves it.
    box.size = {40.0f, 40.0f, 40.0f};
    Jumpboost& boost = volume.Add<Jumpboost>();
    boost.JumpBoost = 30.0f;   // N on 1 kg: 30 m/s^2 up
    boost.FrontBoost = 5.0f;
    Entity& thing = engine.scene().CreateEntity("Thing");
    thing.SetTag(k.tag);
    thing.transform().SetPosition({0.0f, 5.0f, 0.0f});
    thing.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));  // local forward is +x
    Rigidbody& rb = thing.Add<Rigidbody>();
    rb.mass = 1.0f;
    rb.drag = 0.0f;
    thing.Add<SphereCollider>().radius = 0.3f;
    Hold(kJump, k.jump);
    // About one second, so on 1 kg without drag the final speed in m/s matches the acceleration:
    // 30 - 9.81 gives about 20 upward.
    Run(61);
    const float g = Physics::gravity().y;
    if (k.boosted) {
        EXPECT_NEAR(rb.velocity().y, 30.0f + g, 1.5f) << k.name;
        EXPECT_NEAR(rb.velocity().x, 5.0f, 0.5f) << k.name;
    } else {
        EXPECT_NEAR(rb.velocity().y, g, 1.0f) << k.name;
        EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-3f) << k.name;
    }
    // A push along the world's z instead of the body's own forward would show up here.
    EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Volume, JumpboostTest, ::testing::Values(
    BoostCase{"PlayerHoldingJump", "Player", true, true},
    BoostCase{"PlayerNotHoldingJump", "Player", false, false},
    BoostCase{"OtherBodyHoldingJump", "Untagged", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vl::testing
