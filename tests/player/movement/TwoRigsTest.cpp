// Two players in one scene: every part binds to the parts of its own rig, never to the other player's.
#include "MovementFixture.h"
#include "platform/anim/Animator.h"
#include "platform/render/CameraShake.h"

namespace vl::testing {
namespace {

class TwoRigsTest : public MovementTest {
protected:
    Entity& SpawnRig(const Vector3& feet) {
        Entity* rig = Spawn(content::kPlayerTemplateName, feet + Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_NE(rig, nullptr);
        return *rig;
    }
    static Animator& Tilt(const Entity& rig) {
        return *rig.transform().Find("LookRotator/CameraShake")->entity().Get<Animator>();
    }
    static CameraShaker& Shaker(const Entity& rig) { return *rig.GetInChildren<CameraShaker>(true); }
};

TEST_F(TwoRigsTest, EachWallRunTiltsAndShakesItsOwnViewAndHeedsItsOwnAttack) {
    Box("Deep", {10.0f, -20.5f, 15.0f}, {60.0f, 1.0f, 60.0f}, "Untagged");
    Box("WallA", {-1.2f, 3.0f, 15.0f}, {1.0f, 8.0f, 30.0f});
    Box("WallB", {18.8f, 3.0f, 15.0f}, {1.0f, 8.0f, 30.0f});
    Entity& a = SpawnRig({0.0f, 2.0f, 2.0f});
    Entity& b = SpawnRig({20.0f, 2.0f, 2.0f});
    // Only the first rig is attacking: its body plays a kick, which its own melee part reports.
    a.transform().Find("Arms")->entity().Get<Animator>()->Play("KickCam", 0, 0.0f);
    Axis("Vertical", 1.0f);
    for (int frame = 0; frame < 4; ++frame) {
        a.Get<Rigidbody>()->SetVelocity({0.0f, 1.0f, 12.0f});
        b.Get<Rigidbody>()->SetVelocity({0.0f, 1.0f, 12.0f});
        Run(1);
    }
    EXPECT_FALSE(a.Get<RigidbodyFirstPersonController>()->IsWallrunning);
    EXPECT_TRUE(b.Get<RigidbodyFirstPersonController>()->IsWallrunning);
    EXPECT_FALSE(Tilt(a).GetBool("IsWallL"));
    EXPECT_TRUE(Tilt(b).GetBool("IsWallL"));
    // The start of a run shakes the runner's own camera (the attacking rig's run starts and ends at once).
    EXPECT_GT(Shaker(b).shake().ActiveCount(), 0);
}

TEST_F(TwoRigsTest, TheJumpButtonReadsTheGroundOfItsOwnRig) {
    Floor();
    Entity& falling = SpawnRig({40.0f, 30.0f, 0.0f});  // first in the scene, far above anything
    Entity& standing = SpawnRig({0.0f, 0.0f, 0.0f});
    Run(10);
    ASSERT_TRUE(standing.Get<RigidbodyFirstPersonController>()->Grounded());
    Tap(kJump);
    Run(2);
    EXPECT_GT(standing.Get<Rigidbody>()->velocity().y, 2.0f);
    EXPECT_LT(falling.Get<Rigidbody>()->velocity().y, 0.0f);
}

}  // namespace
}  // namespace vl::testing
