// A review camera placed in a level takes the screen from the player's view, keeps the player in the
// middle of its picture as the player moves, and hands the screen back when it goes.
#include "platform/render/Camera.h"
#include "player/combat/CombatFixture.h"
#include "world/ReviewCamera.h"

namespace vl::testing {
namespace {

TEST_F(CombatTest, AReviewCameraTakesTheScreenFollowsThePlayerAndHandsTheScreenBack) {
    SpawnPlayer({0.0f, 1.0f, 0.0f});
    Run(1);
    Camera* own = Camera::Main();
    ASSERT_NE(own, nullptr);
    Entity& review = engine.scene().CreateEntity("Review");
    review.transform().SetPosition({6.0f, 3.0f, 8.0f});
    Camera& shown = review.Add<Camera>();
    ReviewCamera& follow = review.Add<ReviewCamera>();
    Run(1);
    EXPECT_EQ(Camera::Main(), &shown);
    for (const Vector3& at : {Vector3(-4.0f, 1.0f, 2.0f), Vector3(3.0f, 1.0f, 20.0f)}) {
        player->transform().SetPosition(at);
        Run(1);
        const Vector3 aim = player->transform().position() + follow.aimOffset - review.transform().position();
        EXPECT_GT(Vector3::Dot(review.transform().forward(), aim.normalized()), 0.9999f) << "towards " << at.x;
    }
    engine.scene().DestroyNow(review);
    EXPECT_EQ(Camera::Main(), own);
}

}  // namespace
}  // namespace vl::testing
