// Action windows hand the enemy's body to physics for a while; attack volumes are live for a span.
#include "enemies/EnemyFixture.h"

namespace vl::testing {
namespace {

class ActionWindowTest : public EnemyTest {
protected:
    // Frames run until `done` holds, at most `limit`; -1 when it never did.
    template <class Pred>
    int FramesUntil(Pred done, int limit = 240) {
        for (int frame = 1; frame <= limit; ++frame) {
            Run(1);
            if (done()) return frame;
        }
        return -1;
    }
};

TEST_F(ActionWindowTest, AWindowMakesTheBodyDynamicThenKinematicAgain) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    Run(2);
    ASSERT_TRUE(e.body->isKinematic);
    e.ai->Action(0.5f);
    EXPECT_TRUE(e.ai->isAction);
    EXPECT_FALSE(e.body->isKinematic);
    e.body->SetVelocity({0.0f, 0.0f, 4.0f});  // a lunge
    const int closed = FramesUntil([&] { return !e.ai->isAction; });
    EXPECT_NEAR(closed, 30, 1);
    EXPECT_TRUE(e.body->isKinematic);
    EXPECT_GT(e.content->transform().position().z, 10.3f);  // physics moved it while the window was open
}

// Snapping up onto a step moves the kinematic body in one step, a speed the window must not inherit.
TEST_F(ActionWindowTest, AWindowAfterAGroundSnapStartsFromRest) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    Run(2);
    Box("Step", {0.0f, 0.15f, 10.0f}, {3.0f, 0.3f, 3.0f}, "Untagged");  // its top 0.3 m up
    ASSERT_GT(FramesUntil([&] { return e.content->transform().position().y > 0.29f; }, 60), 0);
    Run(1);  // a step that sees the snap
    e.ai->Action(0.5f);
    Run(1);
    EXPECT_LT(e.body->velocity().magnitude(), 0.5f);
    Run(40);
    EXPECT_NEAR(e.content->transform().position().y, 0.3f, 0.02f);
}

TEST_F(ActionWindowTest, TheEarliestPendingEndClosesOverlappingWindows) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    Run(2);
    e.ai->Action(1.5f);
    Run(12);  // 0.2 s
    e.ai->Action(1.0f);
    const int firstClose = FramesUntil([&] { return !e.ai->isAction; });
    EXPECT_NEAR(12 + firstClose, 72, 1);  // 1.2 s after the first call
    EXPECT_TRUE(e.body->isKinematic);

    Run(78 - 12 - firstClose);  // to 1.3 s
    e.ai->Action(1.0f);
    const int secondClose = FramesUntil([&] { return !e.ai->isAction; });
    EXPECT_NEAR(secondClose, 12, 1);  // the first call's end at 1.5 s cuts it to 0.2 s
    EXPECT_TRUE(e.body->isKinematic);
}

TEST_F(ActionWindowTest, AnAttackVolumeIsLiveFromItsOpeningToItsClosing) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    Entity& volume = Child(*e.content, "HitVolume", {0.0f, 1.0f, 0.8f});
    volume.SetActive(false);
    Run(2);
    e.ai->melee_once = true;
    e.ai->EnableObject(&volume, 0.2f, 0.3f);
    EXPECT_EQ(e.ai->objtemp.Get(), &volume);
    const int opened = FramesUntil([&] { return volume.activeSelf(); });
    EXPECT_NEAR(opened, 12, 1);
    EXPECT_TRUE(e.ai->melee_once);
    const int closed = FramesUntil([&] { return !volume.activeSelf(); });
    EXPECT_NEAR(opened + closed, 18, 1);
    EXPECT_FALSE(e.ai->melee_once);
}

}  // namespace
}  // namespace vl::testing
