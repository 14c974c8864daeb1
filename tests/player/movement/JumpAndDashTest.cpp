/*
 * Presses jump and moves the axes on a spawned player, then checks the ground jump, the states
 * that refuse it, the sideways dash in the air and the values handed to the legs' animator.
 * Whether a press becomes a jump or a dash depends on the player being grounded, so each test
 * first settles on the floor or spawns above it.
 */
#include "MovementFixture.h"
#include "platform/anim/Animator.h"

namespace vl::testing {
namespace {

TEST_F(MovementTest, GroundJumpGivesTheImpulseAndAPulseOfAfterJump) {
    Floor();
    SpawnPlayer();
    Run(10);
    Tap(kJump);
    EXPECT_TRUE(c->AfterJump);
    Run(1);
    // 70 N s on 10 kg, less a step of drag and gravity.
    EXPECT_GT(body().velocity().y, 5.5f);
    EXPECT_LT(body().velocity().y, 7.0f);
    // Ten frames after the tap, about 0.17 s, the 0.2 s pulse is still on; four more take it past
    // its end.
    Run(9);
    EXPECT_TRUE(c->AfterJump);
    Run(4);
    EXPECT_FALSE(c->AfterJump);
}

TEST_F(MovementTest, JumpIsRefusedInTheBlockingStates) {
    // Flags whose owner rewrites them every frame are raised through that owner.
    const char* flags[] = {"IsWallrunning", "IsRolling", "IsParkour", "IsCrouch", "IsAttack", "IsHit"};
    Floor();
    for (const char* flag : flags) {
        SCOPED_TRACE(flag);
        SpawnPlayer();
        Run(10);
        const std::string name = flag;
        if (name == "IsParkour")
            player->GetInChildren<ParkourPlayer>()->isparkour = true;
        else if (name == "IsCrouch")
            sliding().SetEnabled(false);
        else if (name == "IsWallrunning")
            wallrun().SetEnabled(false);
        // The field is looked up by name so one loop serves all the flags. It is written last,
        // once the component that would reset it is disabled, and so still holds when jump is
        // pressed.
        if (name != "IsParkour") *c->GetType().FindField(flag)->As<bool>(*c) = true;
        Tap(kJump);
        Run(1);
        // An accepted jump would give nearly 7 m/s, so a limit of 1 tells the two apart.
        EXPECT_LT(body().velocity().y, 1.0f);
        EXPECT_FALSE(c->AfterJump);
        DestroyNow(*player);
        Run(1);
    }
}

struct DashCase {
    const char* name;
    // 0.3 counts as centred: too little to pick a side, though the press still uses up the dash.
    float stick;
    float sideways;  // expected body-local x velocity right after the press
};

TEST_F(MovementTest, AirDashGoesSidewaysOnceAndCentredStickStillSpendsIt) {
    const DashCase cases[] = {{"right", 1.0f, 15.0f}, {"left", -1.0f, -15.0f}, {"centred", 0.3f, 0.0f}};
    Floor();
    for (const DashCase& k : cases) {
        SCOPED_TRACE(k.name);
        SpawnPlayer({0.0f, 2.5f, 0.0f});  // airborne, ground within the sensor below
        Run(2);
        ASSERT_FALSE(c->Grounded());
        Axis("Horizontal", k.stick);
        Tap(kJump);
        // Measured in the body's own axes, so the sign means right or left whichever way the
        // player faces.
        EXPECT_NEAR(c->transform().InverseTransformDirection(body().velocity()).x, k.sideways, 0.5f);
        Player& p = animation();
        EXPECT_FALSE(p.CanDodge);
        EXPECT_TRUE(c->IsDodge);
        // A second press in the air does nothing more.
        const Vector3 before = body().velocity();
        Tap(kJump);
        EXPECT_NEAR(body().velocity().x, before.x, 1.0f);
        // 38 frames are 0.63 s and 42 are 0.7 s, which brackets the end of the dodge flag.
        Run(38);
        EXPECT_TRUE(c->IsDodge);
        Run(4);
        EXPECT_FALSE(c->IsDodge);
        // The axis keeps its value, so it is centred before the next case spawns.
        Axis("Horizontal", 0.0f);
        DestroyNow(*player);
        Run(1);
    }
}

TEST_F(MovementTest, DashNeedsGroundWithinTheSensorBelow) {
    SpawnPlayer({0.0f, 40.0f, 0.0f});  // nothing below at all
    Run(2);
    Axis("Horizontal", 1.0f);
    Tap(kJump);
    // A press refused for lack of ground leaves the dash available, unlike one with a centred
    // stick.
    EXPECT_TRUE(animation().CanDodge);
    EXPECT_NEAR(body().velocity().x, 0.0f, 0.01f);
}

TEST_F(MovementTest, StandingAndLookingSidewaysTurnsTheLegsInPlace) {
    Floor();
    SpawnPlayer();
    Run(10);
    c->mouseLook.XSensitivity = 0.0f;  // keep the body still so only the legs react
    Axis("Mouse X", 0.8f);
    Run(30);
    Animator* legs = player->GetInChildren<Player>()->legs.Get();
    ASSERT_NE(legs, nullptr);
    // With the body held still, the turn can only come from the mouse axis itself.
    EXPECT_TRUE(legs->GetBool("IsTurn"));
    EXPECT_GT(legs->GetFloat("Turn"), 0.5f);
}

TEST_F(MovementTest, WalkingBackwardsGivesNegativeLegsVertical) {
    Floor();
    SpawnPlayer();
    Run(10);
    Axis("Vertical", -1.0f);
    Run(60);
    Animator* legs = player->GetInChildren<Player>()->legs.Get();
    // The sign carries the direction of travel, and the margin of 0.1 rules out a value hovering
    // around zero.
    EXPECT_LT(legs->GetFloat("Vertical"), -0.1f);
}

}  // namespace
}  // namespace vl::testing
