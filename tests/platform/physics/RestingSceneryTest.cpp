// Still scenery drops out of the per-step sync; whatever a script then does to it must still reach
// the world: moves at once, field edits within the polling bound or at once on SyncTransforms.
#include <functional>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsFixture.h"

namespace vl::test {
namespace {

class RestingScenery : public PhysicsTest {
protected:
    // A wall 5 m ahead of the origin, under a holder, left to rest.
    RestingScenery() {
        holder_ = &scene().CreateEntity("holder");
        wall_ = &scene().CreateEntity("wall", &holder_->transform());
        wall_->transform().SetPosition({0, 0, 5});
        wall_->Add<BoxCollider>().size = {2, 2, 1};
        Steps(3);
    }
    bool RayAhead(LayerMask mask = LayerMask::Everything()) {
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, mask);
    }
    Entity* holder_ = nullptr;
    Entity* wall_ = nullptr;
};

TEST_F(RestingScenery, AMoveOfARestingPieceOrItsParentIsSeenByTheNextQuery) {
    const std::vector<std::function<void(Entity& holder, Entity& wall)>> moves = {
        [](Entity&, Entity& wall) { wall.transform().SetPosition({0, 0, 20}); },
        [](Entity& holder, Entity&) { holder.transform().SetPosition({5, 0, 0}); },
        [](Entity& holder, Entity&) { holder.transform().SetLocalScale({3, 3, 3}); },  // carries it to 15 m
        [](Entity& holder, Entity&) { holder.transform().Rotate({0, 90, 0}); },
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        ASSERT_TRUE(RayAhead()) << i;
        moves[i](*holder_, *wall_);
        EXPECT_FALSE(RayAhead()) << i;
        // Put back, rest again: the next move must still be noticed.
        holder_->transform().SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
        holder_->transform().SetLocalScale({1, 1, 1});
        wall_->transform().SetPosition({0, 0, 5});
        Steps(60);
    }
    ASSERT_TRUE(RayAhead());
}

// A moved piece stays awake while it keeps moving, and the ray follows it every step.
TEST_F(RestingScenery, APieceMovedEveryStepIsWhereTheScriptPutItEachStep) {
    for (int i = 0; i < 120; ++i) {
        const float x = (i % 2 == 0) ? 0.0f : 3.0f;
        wall_->transform().SetPosition({x, 0, 5});
        EXPECT_EQ(RayAhead(), x == 0.0f) << i;
        Steps(1);
    }
}

enum class ApplyBy { NextSteps, SyncTransforms };

class RestingEdits : public RestingScenery, public ::testing::WithParamInterface<ApplyBy> {
protected:
    void Apply() {
        if (GetParam() == ApplyBy::SyncTransforms) Physics::SyncTransforms();
        else Steps(64);
    }
};

TEST_P(RestingEdits, FieldEditsOnARestingPieceTakeEffect) {
    Layers::SetName(9, "Wall");
    struct Case {
        const char* what;
        std::function<void(BoxCollider&)> edit;
        LayerMask mask;
    };
    const std::vector<Case> cases = {
        {"trigger", [](BoxCollider& c) { c.isTrigger = true; }, LayerMask::Everything()},
        {"size", [](BoxCollider& c) { c.size = {0.2f, 0.2f, 1.0f}; c.center = {1.0f, 0, 0}; }, LayerMask::Everything()},
        {"centre", [](BoxCollider& c) { c.center = {3.0f, 0, 0}; }, LayerMask::Everything()},
        {"layer", [](BoxCollider& c) { c.entity().SetLayer(9); }, ~LayerMask::GetMask({"Wall"})},
    };
    for (const Case& c : cases) {
        BoxCollider& box = *wall_->Get<BoxCollider>();
        ASSERT_TRUE(RayAhead(c.mask)) << c.what;
        c.edit(box);
        Apply();
        EXPECT_FALSE(RayAhead(c.mask)) << c.what;
        box.isTrigger = false;
        box.size = {2, 2, 1};
        box.center = {};
        wall_->SetLayer(0);
        Physics::SyncTransforms();
        Steps(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Resting, RestingEdits, ::testing::Values(ApplyBy::NextSteps, ApplyBy::SyncTransforms));

// Placed, seen by a query (which lays it in the world and lets it rest), then given its size in the
// same frame: the next step uses that size.
TEST_F(RestingScenery, FieldsSetAfterAQueryInThePlacingFrameAreSeenAtTheNextStep) {
    Entity& post = scene().CreateEntity("post");
    post.transform().SetPosition({0, 0, -5});
    BoxCollider& box = post.Add<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 10.0f));
    box.size = {0.1f, 0.1f, 0.1f};
    box.center = {2.0f, 0, 0};
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 10.0f));
}

TEST_F(RestingScenery, ABodyAddedAboveRestingSceneryTakesItAlong) {
    Rigidbody& rb = holder_->Add<Rigidbody>();
    Steps(25);
    EXPECT_EQ(wall_->Get<BoxCollider>()->attachedRigidbody(), &rb);
    EXPECT_LT(wall_->transform().position().y, -0.5f);  // fell with its new body
    EXPECT_FALSE(RayAhead());
}

TEST_F(RestingScenery, RemovingManyRestingPiecesLeavesExactlyTheOthers) {
    std::vector<Entity*> posts;
    for (int i = 0; i < 300; ++i) posts.push_back(&StaticBox("post", {static_cast<float>(i) * 2.0f, 0, -5}, {1, 1, 1}));
    Steps(3);
    for (int i = 0; i < 300; i += 3) scene().DestroyNow(*posts[static_cast<size_t>(i)]);
    for (int i = 1; i < 300; i += 3) posts[static_cast<size_t>(i)]->SetActive(false);
    Steps(2);
    EXPECT_EQ(world().ColliderCount(), 1 + 100);  // the wall and every third post
    for (int i = 0; i < 300; ++i) {
        const Vector3 above{static_cast<float>(i) * 2.0f, 3.0f, -5.0f};
        EXPECT_EQ(Physics::Raycast(above, {0, -1, 0}, 5.0f), i % 3 == 2) << i;
    }
    posts[1]->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({2.0f, 3.0f, -5.0f}, {0, -1, 0}, 5.0f));
}

TEST_F(RestingScenery, OnlyABatchOfNewSceneryBetweenTwoStepsRebuildsTheBroadphaseTrees) {
    std::vector<Entity*> posts;
    for (int i = 0; i < 200; ++i) {
        posts.push_back(&StaticBox("post", {static_cast<float>(i) * 2.0f, 0, -5}, {1, 1, 1}));
    }
    Steps(6);
    const std::uint64_t afterLevel = world().TreeRebuildCount();
    EXPECT_EQ(afterLevel, 2u);  // at the first step, and once the new pieces reached the fixed tree
    // Pieces switched off and on a few at a time, until three times the scenery has come back.
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < 10; ++i) posts[static_cast<size_t>((round * 10 + i) % 200)]->SetActive(false);
        Steps(1);
        for (int i = 0; i < 10; ++i) posts[static_cast<size_t>((round * 10 + i) % 200)]->SetActive(true);
        Steps(1);
    }
    EXPECT_EQ(world().TreeRebuildCount(), afterLevel);
    EXPECT_TRUE(Physics::Raycast({38.0f, 3.0f, -5.0f}, {0, -1, 0}, 5.0f));
    for (int i = 0; i < 200; ++i) StaticBox("more", {static_cast<float>(i) * 2.0f, 0, 5}, {1, 1, 1});
    Steps(1);
    EXPECT_EQ(world().TreeRebuildCount(), afterLevel + 1);
}

}  // namespace
}  // namespace vl::test
