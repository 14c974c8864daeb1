/*
 * Puts a player on a floor, runs it frame by frame and checks how the controller decides on
 * grounding, speed multiplier, drag, timed flags and velocity samples. The tests let the player
 * settle for a few frames first, then change input, flags or position and read the outcome after
 * more frames. Axis values stay set between runs, and state written to the controller carries on
 * into later steps of the same test, so the order of steps matters.
 */
#include "MovementFixture.h"

namespace vl::testing {
namespace {

TEST_F(MovementTest, StandingOnTheFloorIsGroundedFallingIsNot) {
    Floor();
    SpawnPlayer();
    Run(10);
    EXPECT_TRUE(c->DetectGround->Obstruction);
    EXPECT_TRUE(c->Grounded());

    // Velocity is cleared so that height alone decides the result, and the three frames give the
    // sensor time to lose the floor.
    body().SetVelocity({0.0f, 0.0f, 0.0f});
    player->transform().SetPosition({0.0f, 6.0f, 0.0f});
    Run(3);
    EXPECT_FALSE(c->Grounded());
}

TEST_F(MovementTest, SlidingPlayerIsNeverGrounded) {
    Floor();
    SpawnPlayer();
    Run(10);
    c->IsSliding = true;
    Run(1);
    // The sensor still feels the floor here, so it is the slide flag alone that makes Grounded()
    // false.
    EXPECT_TRUE(c->DetectGround->Obstruction);
    EXPECT_FALSE(c->Grounded());
}

TEST_F(MovementTest, RunningBuildsTheMultiplierAndTurningEatsIt) {
    Floor();
    SpawnPlayer();
    Run(10);
    const float start = c->speedmultiplier;
    Axis("Vertical", 1.0f);
    Run(90);
    EXPECT_GT(c->speedmultiplier, start + 20.0f);
    EXPECT_GT(c->relativeMovementUpdate.z, 5.0f);
    const float running = c->speedmultiplier;

    c->mouseLook.XSensitivity = 2.0f;
    Axis("Mouse X", 1.0f);
    Run(1);
    // One frame: the build-up adds back a share of the gap, the turn costs |1 x 5|.
    EXPECT_LT(c->speedmultiplier, running);
    // The mouse axis is still at 1, so the turn goes on for another second and must hold the
    // multiplier between 30 and 60.
    Run(60);
    EXPECT_LT(c->speedmultiplier, 60.0f);
    EXPECT_GE(c->speedmultiplier, 30.0f);
}

TEST_F(MovementTest, TinyStickDeflectionBuildsButDoesNotPush) {
    Floor();
    SpawnPlayer();
    Run(10);
    const float start = c->speedmultiplier;
    // A quarter deflection raises the multiplier yet leaves the body at rest, so build-up and push
    // must not share one threshold.
    Axis("Vertical", 0.25f);
    Run(30);
    EXPECT_GT(c->speedmultiplier, start);
    EXPECT_NEAR(body().velocity().z, 0.0f, 0.01f);
}

TEST_F(MovementTest, MultiplierRules) {
    Floor();
    SpawnPlayer();
    Run(10);
    // Standstill lifts a low multiplier to the standstill floor of 30.
    c->speedmultiplier = 20.0f;
    Run(1);
    EXPECT_FLOAT_EQ(c->speedmultiplier, 30.0f);

    // A hit costs 10 once, never below 50 (standing still then takes its 10 per second).
    c->speedmultiplier = 40.0f;
    // 40 - 10 would be 30, so the lower limit lifts it to 50 before the standstill loss of one
    // frame.
    c->IsHit = true;
    Run(1);
    EXPECT_FLOAT_EQ(c->speedmultiplier, 50.0f - 10.0f * kFrame);
    c->speedmultiplier = 80.0f;
    // IsHit is still set, but the hit has been paid for. Five frames of standstill cost 5 x 10/60,
    // about 0.83, which fits the tolerance of 1; a second charge would give about 70.
    Run(5);
    EXPECT_NEAR(c->speedmultiplier, 80.0f, 1.0f);
    c->IsHit = false;

    // Stim puts the multiplier at exactly 130 within one frame, with no standstill loss taken off.
    c->IsStim = true;
    Run(1);
    EXPECT_FLOAT_EQ(c->speedmultiplier, 130.0f);
    c->IsStim = false;

    // In the air the multiplier falls by 5 a frame to 10; after a traversal it climbs even in the air.
    player->transform().SetPosition({0.0f, 20.0f, 0.0f});
    Run(3);
    ASSERT_FALSE(c->Grounded());
    c->speedmultiplier = 60.0f;
    Run(2);
    EXPECT_FLOAT_EQ(c->speedmultiplier, 50.0f);
    // Twenty frames at 5 each would take 100 from 50, so this shows the fall stopping at 10.
    Run(20);
    EXPECT_FLOAT_EQ(c->speedmultiplier, 10.0f);
    player->GetInChildren<ParkourPlayer>()->Afterparkour = true;
    Run(3);
    EXPECT_GT(c->speedmultiplier, 15.0f);
}

// One row of the schedule. Rows that raise several flags fix which one wins: a blink on a wall
// gives 3.0, neither the blink's 5.0 nor the wall run's 0.3, and a pressed jump gives 2.0 even
// during a slide.
struct DragCase {
    const char* name;
    bool grounded, wallrunning, blink, crouch, sliding, afterJump, jumpPressed;
    float drag;
};

TEST_F(MovementTest, DragScheduleFollowsTheFlags) {
    const DragCase cases[] = {
        {"grounded", true, false, false, false, false, false, false, 5.0f},
        {"airborne", false, false, false, false, false, false, false, 0.5f},
        {"wall run", false, true, false, false, false, false, false, 0.3f},
        {"blink", false, false, true, false, false, false, false, 5.0f},
        {"blink on a wall", false, true, true, false, false, false, false, 3.0f},
        {"crouched in the air", false, false, false, true, false, false, false, 0.3f},
        {"crouched on the ground", true, false, false, true, false, false, false, 5.0f},
        {"crouched in the air after a jump", false, false, false, true, false, true, false, 2.0f},
        {"sliding", false, false, false, true, true, false, false, 0.7f},
        {"after a jump", true, false, false, false, false, true, false, 2.0f},
        {"jump pressed", true, false, false, false, false, false, true, 2.0f},
        {"sliding and jump pressed", false, false, false, false, true, false, true, 2.0f},
    };
    Floor();
    for (const DragCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Grounding can't be written as a flag, so the spawn height produces it: on the floor, or
        // 30 above it.
        SpawnPlayer(k.grounded ? Vector3(0.0f, 0.0f, 0.0f) : Vector3(0.0f, 30.0f, 0.0f));
        Run(3);
        // The flags are set after the last frame and the schedule is called directly, so no
        // component gets a frame in which to overwrite them.
        c->IsWallrunning = k.wallrunning;
        c->IsBlink = k.blink;
        c->IsCrouch = k.crouch;
        c->IsSliding = k.sliding;
        c->AfterJump = k.afterJump;
        // With the slide on the controller is never grounded, so the table's grounded column follows it.
        EXPECT_FLOAT_EQ(c->ScheduledDrag(k.jumpPressed), k.drag);
        DestroyNow(*player);
    }
}

TEST_F(MovementTest, TraversalComponentAppliesTheDragEachFrame) {
    Floor();
    SpawnPlayer();
    Run(10);
    // Reads the body itself, so this covers the scheduled value actually arriving there and
    // following the player into the air.
    EXPECT_FLOAT_EQ(body().drag, 5.0f);
    player->transform().SetPosition({0.0f, 30.0f, 0.0f});
    Run(3);
    EXPECT_FLOAT_EQ(body().drag, 0.5f);
}

TEST_F(MovementTest, PulsesRestartInsteadOfStacking) {
    Floor();
    SpawnPlayer();
    Run(2);
    for (const bool jumpPulse : {true, false}) {
        SCOPED_TRACE(jumpPulse ? "AfterJump" : "afterwallrun");
        const auto raise = [&] { jumpPulse ? c->AfterJumpTrue() : c->AfterWallrun(); };
        const auto flag = [&] { return jumpPulse ? c->AfterJump : c->afterwallrun; };
        raise();
        Run(6);
        raise();  // 0.1 s in: the pulse now ends 0.2 s from here
        // 6 + 9 frames are 0.25 s after the first raise, when an uncancelled first timer of 0.2 s
        // would have cleared the flag. Four more make 13 frames, about 0.22 s, after the second
        // raise, so the flag must be down; added-up pulses would still hold it.
        Run(9);
        EXPECT_TRUE(flag());
        Run(4);
        EXPECT_FALSE(flag());
    }
}

TEST_F(MovementTest, SamplersPublishLocalVelocityAndRecentDisplacement) {
    Floor();
    SpawnPlayer();
    Run(5);
    body().SetVelocity({0.0f, 0.0f, 6.0f});
    Run(8);
    EXPECT_GT(c->relativeMovement.z, 1.0f);
    EXPECT_GT(c->relativeTransform.z, 0.05f);
    // At 6 m/s a frame covers 0.1 m, so the bound admits only the displacement of a few frames.
    EXPECT_LT(c->relativeTransform.z, 0.5f);
}

}  // namespace
}  // namespace vl::testing
