#include "MovementFixture.h"
#include "player/combat/PlayerAttack.h"
#include "platform/anim/Animator.h"

namespace vl::testing {
namespace {

class WallrunTest : public MovementTest {
protected:
    // A wall on the left from z = 0 to z = 30 and no floor below the run, except far down.
    void BuildLeftWall() {
        Box("WallL", {-1.2f, 3.0f, 15.0f}, {1.0f, 8.0f, 30.0f});
        Box("Deep", {0.0f, -20.5f, 15.0f}, {20.0f, 1.0f, 60.0f}, "Untagged");
    }
    // Airborne beside the wall, moving forward at `speed`, pushing forward.
    void LaunchAlongWall(float speed) {
        SpawnPlayer({0.0f, 2.0f, 2.0f});
        Axis("Vertical", 1.0f);
        body().SetVelocity({0.0f, 1.0f, speed});
        Run(1);
        body().SetVelocity({0.0f, 1.0f, speed});
    }
};

struct StartCase {
    float side;   // -1 wall on the left, +1 on the right
    float entry;  // forward speed when meeting the wall, m/s
    float runSpeed;
};

TEST_F(WallrunTest, StartsBesideAWallOnEitherSideAndHoldsTheClampedSpeed) {
    const StartCase cases[] = {{-1.0f, 20.0f, 15.0f}, {-1.0f, 6.0f, 10.0f}, {1.0f, 12.0f, 12.0f}};
    Box("Deep", {0.0f, -20.5f, 15.0f}, {20.0f, 1.0f, 60.0f}, "Untagged");
    for (const StartCase& k : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << k.side << " entry " << k.entry);
        Entity& wall = Box("Wall", {k.side * 1.2f, 3.0f, 15.0f}, {1.0f, 8.0f, 30.0f});
        LaunchAlongWall(k.entry);
        Run(3);
        EXPECT_EQ(wallrun().isWallL, k.side < 0.0f);
        EXPECT_EQ(wallrun().isWallR, k.side > 0.0f);
        EXPECT_TRUE(c->IsWallrunning);
        EXPECT_FLOAT_EQ(body().mass, 3.0f);
        // The clamps are exact; 12 m/s arrives a little slowed by air drag.
        EXPECT_NEAR(wallrun().magnitude, k.runSpeed, 0.5f);
        // The side's bool on both the arms and the tilting view controllers.
        const char* sideBool = k.side < 0.0f ? "IsWallL" : "IsWallR";
        Animator* tilt = engine.scene().FindEntityWithTag("Wallrunanim")->Get<Animator>();
        EXPECT_TRUE(wallrun().Player->GetBool(sideBool));
        EXPECT_TRUE(tilt->GetBool(sideBool));
        // The run holds its speed along the wall and presses into it at 1 m/s.
        Run(10);
        const Vector3 local = c->transform().InverseTransformDirection(body().velocity());
        EXPECT_NEAR(Vector3(0.0f, local.y, local.z).magnitude(), k.runSpeed, 0.5f);
        Axis("Vertical", 0.0f);
        Run(3);
        EXPECT_FALSE(wallrun().Player->GetBool(sideBool));
        EXPECT_FALSE(tilt->GetBool(sideBool));
        Axis("Vertical", 1.0f);
        DestroyNow(*player);
        DestroyNow(wall);
        Run(1);
    }
}

TEST_F(WallrunTest, CarriesThePlayerAlongTheWallUntilItEnds) {
    BuildLeftWall();
    LaunchAlongWall(12.0f);
    int frames = 0;
    float startZ = player->transform().position().z;
    while (c->IsWallrunning || frames < 3) {
        Run(1);
        if (++frames > 300) break;
    }
    // The run lasts while the wall does: about 28 m at 12 m/s, with hardly any height lost.
    EXPECT_GT(player->transform().position().z - startZ, 20.0f);
    EXPECT_GT(player->transform().position().y, 1.0f);
    EXPECT_FALSE(wallrun().isWallL);
    EXPECT_FLOAT_EQ(body().mass, 10.0f);
}

TEST_F(WallrunTest, ReleasingForwardEndsTheRunAndBlocksANewOneBriefly) {
    BuildLeftWall();
    LaunchAlongWall(12.0f);
    Run(5);
    ASSERT_TRUE(wallrun().isWallL);
    Axis("Vertical", 0.0f);
    Run(1);
    EXPECT_FALSE(wallrun().isWallL);
    EXPECT_TRUE(c->afterwallrun);
    Axis("Vertical", 1.0f);
    Run(3);
    EXPECT_FALSE(wallrun().isWallL);
    Run(12);
    EXPECT_FALSE(c->afterwallrun);
}

TEST_F(WallrunTest, WallJumpAimsAlongTheCamera) {
    BuildLeftWall();
    LaunchAlongWall(12.0f);
    Run(5);
    ASSERT_TRUE(wallrun().isWallL);
    const Vector3 view = c->cam->transform().forward();
    Tap(kJump);
    const Vector3 expected = player->transform().up() * 7.0f + view * 10.0f;
    EXPECT_NEAR(body().velocity().y, expected.y, 0.6f);
    EXPECT_FALSE(wallrun().isWallL);
    EXPECT_TRUE(c->afterwallrun);
    Run(2);
    EXPECT_FALSE(c->IsWallrunning);
}

TEST_F(WallrunTest, NoRunOnTheGroundOrWhileAttackingOrBetweenTwoWalls) {
    BuildLeftWall();
    Box("Ground", {0.0f, -0.5f, 15.0f}, {20.0f, 1.0f, 30.0f}, "Untagged");
    SpawnPlayer({0.0f, 0.0f, 2.0f});
    Axis("Vertical", 1.0f);
    Run(30);
    EXPECT_FALSE(wallrun().isWallL);
    DestroyNow(*player);

    LaunchAlongWall(12.0f);
    // A pending attack request counts as attacking until its state begins.
    player->GetInChildren<PlayerAttack>(true)->AttackInput = true;
    Run(3);
    EXPECT_FALSE(wallrun().isWallL);
    DestroyNow(*player);

    Box("WallR", {1.2f, 3.0f, 15.0f}, {1.0f, 8.0f, 30.0f});
    LaunchAlongWall(12.0f);
    Run(3);
    EXPECT_FALSE(wallrun().isWallL);
    EXPECT_FALSE(wallrun().isWallR);
}

TEST_F(WallrunTest, BeingHitEndsTheRun) {
    BuildLeftWall();
    LaunchAlongWall(12.0f);
    Run(5);
    ASSERT_TRUE(wallrun().isWallL);
    c->IsHit = true;
    Run(1);
    EXPECT_FALSE(wallrun().isWallL);
    EXPECT_TRUE(c->afterwallrun);
}

}  // namespace
}  // namespace vl::testing

namespace vl::testing {
namespace {

TEST_F(WallrunTest, WallJumpKeepsTheFreeLookDirection) {
    BuildLeftWall();
    Prefs::SetFloat("SensX", 10.0f);  // also the free-look view's turn rate
    LaunchAlongWall(12.0f);
    Run(3);
    ASSERT_TRUE(c->IsWallrunning);
    Axis("Mouse X", 1.0f);
    Run(6);
    Axis("Mouse X", 0.0f);
    Run(6);
    ASSERT_TRUE(c->IsWallrunning);
    const Transform& view = player->GetInChildren<SimpleMouseRotator>()->transform();
    const float viewYaw = Mathf::DeltaAngle(0.0f, view.localEulerAngles().y);
    ASSERT_GT(viewYaw, 30.0f);  // the look turned the view, not the body
    const float lookDirection = Mathf::DeltaAngle(0.0f, player->transform().eulerAngles().y) + viewYaw;
    Tap(kJump);
    Run(5);
    EXPECT_FALSE(c->IsWallrunning);
    EXPECT_TRUE(c->canrotate);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, player->transform().eulerAngles().y), lookDirection, 3.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, view.localEulerAngles().y), 0.0f, 0.01f);
}

}  // namespace
}  // namespace vl::testing
