/*
 * Checks how the crouch key leads to a slide or a crouch depending on forward speed, and what each
 * does to the capsule and the speed settings. Tests set the body's velocity directly instead of
 * running up to speed. A held key outlives DestroyNow, so a second player in the same test spawns
 * with crouch already down unless it was released.
 */
#include "MovementFixture.h"
#include "platform/anim/Animator.h"

namespace vl::testing {
namespace {

class SlidingTest : public MovementTest {
protected:
    void RunningAt(float speed) {
        Floor();
        SpawnPlayer();
        Run(10);
        body().SetVelocity({0.0f, 0.0f, speed});
        Run(1);
        // Set again because the frame in between may have changed the speed.
        body().SetVelocity({0.0f, 0.0f, speed});
    }
};

TEST_F(SlidingTest, CrouchKeySlidesAboveForwardSpeedEightAndOnlyCrouchesBelow) {
    RunningAt(10.0f);
    Hold(kCrouch);
    Run(2);
    EXPECT_TRUE(sliding().isslide);
    EXPECT_TRUE(c->IsSliding);
    EXPECT_FLOAT_EQ(capsule().height, sliding().crouchHeight);
    // The capsule shrinks towards the feet: the body stays on the floor instead of dropping onto it.
    EXPECT_FLOAT_EQ(capsule().center.y, (sliding().crouchHeight - 2.0f) * 0.5f);
    Run(5);
    // The body's origin is 1 m above its feet, so 1.0 means the feet are still on the floor.
    EXPECT_NEAR(player->transform().position().y, 1.0f, 0.02f);
    EXPECT_TRUE(sliding().anim->GetBool("Slide"));
    EXPECT_TRUE(sliding().camAnims->GetBool("IsCrouch"));
    EXPECT_TRUE(animation().legs->GetBool("IsSliding"));
    DestroyNow(*player);

    SpawnPlayer({0.0f, 0.0f, 10.0f});
    Run(10);
    // Crouch is still held; 7 is just under the sliding speed.
    body().SetVelocity({0.0f, 0.0f, 7.0f});
    Run(2);
    EXPECT_FALSE(c->IsSliding);
    EXPECT_TRUE(c->IsCrouch);
    // Crouching halves the speed factors.
    EXPECT_FLOAT_EQ(c->movementSettings.ForwardSpeed, 4.0f);
}

TEST_F(SlidingTest, SlideEndsWhenSlowAndTheCapsuleStandsBackUp) {
    RunningAt(10.0f);
    Hold(kCrouch);
    Run(2);
    ASSERT_TRUE(c->IsSliding);
    Hold(kCrouch, false);
    Run(240);
    EXPECT_FALSE(c->IsSliding);
    EXPECT_FALSE(c->IsCrouch);
    EXPECT_FLOAT_EQ(capsule().height, 2.0f);
    EXPECT_FLOAT_EQ(c->movementSettings.ForwardSpeed, 8.0f);
}

TEST_F(SlidingTest, SlideJumpNeedsThreeTenthsOfASecond) {
    RunningAt(12.0f);
    Hold(kCrouch);
    Run(2);
    ASSERT_TRUE(c->IsSliding);
    // Only a few frames into the slide, far short of 0.3 s.
    Tap(kJump);  // too early: ends the slide without a jump
    EXPECT_FALSE(c->IsSliding);
    EXPECT_LT(body().velocity().y, 5.0f);
    DestroyNow(*player);

    SpawnPlayer({0.0f, 0.0f, 20.0f});
    Run(10);
    body().SetVelocity({0.0f, 0.0f, 12.0f});
    Run(2);
    ASSERT_TRUE(c->IsSliding);
    // With the two frames before, this makes about 0.37 s.
    Run(20);
    Hold(kCrouch, false);
    Tap(kJump);
    EXPECT_FALSE(c->IsSliding);
    EXPECT_NEAR(body().velocity().y, 15.0f, 1.0f);
    EXPECT_TRUE(c->afterwallrun);
}

TEST_F(SlidingTest, LowCeilingKeepsThePlayerCrouched) {
    RunningAt(12.0f);
    // The underside is at y = 1.0 and it covers z = 2 to 10, so a 2 m capsule cannot stand up
    // below it.
    Box("Ceiling", {0.0f, 1.15f, 6.0f}, {6.0f, 0.3f, 8.0f});
    Hold(kCrouch);
    Run(30);
    // Confirms that the player got past the near edge before being stopped.
    ASSERT_GT(player->transform().position().z, 3.0f);
    Hold(kCrouch, false);
    // Stop under the ceiling and let go of crouch.
    body().SetVelocity({0.0f, 0.0f, 0.0f});
    Run(20);
    EXPECT_TRUE(sliding().covered);
    EXPECT_TRUE(c->IsCrouch);
    EXPECT_FLOAT_EQ(capsule().height, sliding().crouchHeight);
}

TEST_F(SlidingTest, CrouchHalvesTheSpeedsASlideRestoresThemAndWalkingCrouchedHalvesThemAgain) {
    Floor();
    SpawnPlayer();
    Run(10);
    Hold(kCrouch);
    Run(2);
    ASSERT_TRUE(c->IsCrouch);
    EXPECT_FLOAT_EQ(c->movementSettings.ForwardSpeed, 4.0f);
    EXPECT_FLOAT_EQ(c->movementSettings.StrafeSpeed, 2.0f);
    EXPECT_FLOAT_EQ(c->movementSettings.BackwardSpeed, 2.0f);
    // Speed gained while crouched turns the crouch into a slide.
    body().SetVelocity({0.0f, 0.0f, 10.0f});
    Run(2);
    ASSERT_TRUE(c->IsSliding);
    EXPECT_FLOAT_EQ(c->movementSettings.ForwardSpeed, 8.0f);
    // Still holding crouch: the slide runs down, ends, and the crouched walk is slow again.
    Axis("Vertical", 1.0f);
    Run(240);
    EXPECT_FALSE(c->IsSliding);
    EXPECT_TRUE(c->IsCrouch);
    // Exactly one halving of 8: a second one would give 2, a missed one 8.
    EXPECT_FLOAT_EQ(c->movementSettings.ForwardSpeed, 4.0f);
    EXPECT_LT(c->relativeMovementUpdate.z, 8.0f);
}

TEST_F(SlidingTest, NoNewSlideRightAfterOne) {
    RunningAt(12.0f);
    Hold(kCrouch);
    Run(2);
    ASSERT_TRUE(c->IsSliding);
    Tap(kJump);
    EXPECT_FALSE(c->IsSliding);
    // Key and speed both allow a slide again, so just the recent one holds it back.
    body().SetVelocity({0.0f, 0.0f, 12.0f});
    Run(1);
    EXPECT_FALSE(c->IsSliding);
}

}  // namespace
}  // namespace vl::testing
