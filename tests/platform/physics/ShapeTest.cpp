/*
 * Edits colliders and bodies while the world is running and checks what the simulation makes of
 * the change: resized capsules, moved or reparented child colliders, scenery that gains a body,
 * and numbers no solver can use. Each test builds its scene through the fixture, writes fields or
 * transforms directly, and then reads poses, bounds or ray hits, in most cases after some Steps.
 * Where the result depends on a body at rest, a settling run comes before the edit. A LogCapture
 * has to be open before the bad value is applied, or its lines would be missed.
 */
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsFixture.h"

namespace vl::test {
namespace {

using ShapeChanges = PhysicsTest;

// Hands the collider back through the reference so that a test can reshape it later. Rotation is
// frozen so that contact with the floor cannot tip the capsule. It spans y from 1 - 2/2 = 0 to 1 +
// 2/2 = 2, so the body's y reads directly as the height of the feet.
Rigidbody& Player(Scene& s, CapsuleCollider*& capsule) {
    Entity& e = s.CreateEntity("player");
    e.transform().SetPosition({0, 0, 0});
    capsule = &e.Add<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    capsule->center = {0, 1, 0};  // feet at the entity's origin
    Rigidbody& rb = e.Add<Rigidbody>();
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    return rb;
}

TEST_F(ShapeChanges, CrouchingCapsuleKeepsItsFeetOnTheFloor) {
    Floor();
    CapsuleCollider* capsule = nullptr;
    Rigidbody& rb = Player(scene(), capsule);
    Steps(30);
    ASSERT_NEAR(rb.position().y, 0.0f, 0.02f);
    // Height and centre must change together before the next step: 0.5 - 1/2 = 0 keeps the bottom
    // at the origin, while the height alone would lift the feet to 0.5.
    capsule->height = 1.0f;
    capsule->center = {0, 0.5f, 0};
    // Both start on the wrong side of the expected 0, so the first sample replaces them.
    float lowest = 1.0f;
    float highest = -1.0f;
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        lowest = std::min(lowest, rb.position().y);
        highest = std::max(highest, rb.position().y);
    }
    EXPECT_GT(lowest, -0.02f);
    EXPECT_LT(highest, 0.02f);
    EXPECT_NEAR(capsule->bounds().max.y, 1.0f, 0.03f);
    // A ray at chest height of the standing body now passes over.
    EXPECT_FALSE(Physics::Raycast({-3, 1.5f, 0}, {1, 0, 0}, 6.0f));
    // The highest value carries over from the crouch, so the limit below covers both changes of
    // shape.
    capsule->height = 2.0f;
    capsule->center = {0, 1, 0};
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        highest = std::max(highest, rb.position().y);
    }
    EXPECT_LT(highest, 0.02f);  // standing up does not pop
    EXPECT_NEAR(rb.position().y, 0.0f, 0.02f);
}

TEST_F(ShapeChanges, ShrinkingAroundTheCentreDropsOntoTheFloorNotThrough) {
    Floor();
    CapsuleCollider* capsule = nullptr;
    Rigidbody& rb = Player(scene(), capsule);
    Steps(30);
    capsule->height = 1.0f;  // centre kept: the feet are now 0.5 m up
    Steps(60);
    // The capsule's bottom is now 1 - 1/2 = 0.5 above the entity's origin, so with the feet on the
    // floor the origin lies at -0.5. The bounds tell this apart from sinking through.
    EXPECT_NEAR(rb.position().y, -0.5f, 0.02f);
    EXPECT_NEAR(capsule->bounds().min.y, 0.0f, 0.03f);
}

TEST_F(ShapeChanges, MovingScalingAndReparentingChildCollidersUpdateTheBody) {
    // Without gravity, only the edits to the child could move the root.
    Physics::SetGravity({0, 0, 0});
    Entity& root = scene().CreateEntity("root");
    Rigidbody& rb = root.Add<Rigidbody>();
    Entity& arm = scene().CreateEntity("arm", &root.transform());
    arm.transform().SetLocalPosition({2, 0, 0});
    arm.Add<BoxCollider>();
    Hit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    // The arm's box is the body's only collider, so the centre of mass sits at the arm and not at
    // the root.
    EXPECT_NEAR(rb.worldCenterOfMass().x, 2.0f, 1e-4f);
    arm.transform().SetLocalPosition({0, 0, 3});
    arm.transform().SetLocalScale({1, 4, 1});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, hit));
    // A box one unit high scaled by 4 reaches 4/2 = 2 above its centre.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({2, 5, 0}, {0, -1, 0}));
    EXPECT_NEAR(root.transform().position().magnitude(), 0.0f, 1e-5f);  // the entity stayed put
    // Taken off the body: static scenery now, the body has nothing left.
    arm.transform().SetParent(nullptr);
    // No step runs between the reparenting and this ray, so the query itself must pick up the
    // change. The root is still at the origin, so the arm stays where the ray looks.
    ASSERT_TRUE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(arm.Get<BoxCollider>()->attachedRigidbody(), nullptr);
    // And back under a body.
    arm.transform().SetParent(&root.transform());
    ASSERT_TRUE(Physics::Raycast({0, 5, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    rb.SetVelocity({1, 0, 0});
    Steps(50);
    // The child is carried by the body: 50 steps of 0.02 s at 1 m/s make 1 m.
    EXPECT_NEAR(arm.transform().position().x, 1.0f, 1e-3f);
}

TEST_F(ShapeChanges, AddingABodyToSceneryMakesItFall) {
    Entity& crate = StaticBox("crate", {0, 5, 0}, {1, 1, 1});
    // These steps show that the crate stays put without a body, so the later fall is due to the
    // Rigidbody alone.
    Steps(5);
    EXPECT_NEAR(crate.transform().position().y, 5.0f, 1e-5f);
    crate.Add<Rigidbody>();
    Steps(10);
    EXPECT_LT(crate.transform().position().y, 4.9f);
}

using BadBodyInput = PhysicsTest;

TEST_F(BadBodyInput, BadMassAndDragAreCorrectedWithOneLogLine) {
    struct Case {
        float mass;
        float expected;
    };
    // NaN needs its own case because it fails every ordered comparison, so a plain "less than the
    // minimum" check would let it pass.
    for (const Case c : {Case{0.0f, Rigidbody::kMinMass}, Case{-3.0f, Rigidbody::kMinMass}, Case{NAN, Rigidbody::kMinMass}}) {
        LogCapture log;
        Rigidbody& rb = DynamicSphere("ball", {0, 0, 0});
        rb.mass = c.mass;
        rb.drag = -1.0f;
        Steps(3);
        EXPECT_EQ(rb.mass, c.expected);
        EXPECT_EQ(rb.drag, 0.0f);
        // One line for the mass and one for the drag, although three steps ran: the corrected
        // value is written back to the field, so later steps find nothing to report.
        EXPECT_EQ(log.Lines().size(), 2u);
        EXPECT_TRUE(std::isfinite(rb.position().y));
        // Removed so that the next case does not start with two balls at the same spot.
        DestroyNow(rb.entity());
    }
}

TEST_F(BadBodyInput, NonFiniteForcesVelocitiesAndPositionsNeverReachTheWorld) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody& rb = DynamicSphere("ball", {1, 2, 3});
    // A bystander 1.5 m away; its velocity staying zero shows that nothing spread from the bad
    // body.
    Rigidbody& other = DynamicSphere("other", {1, 2, 1.5f});
    Steps(1);
    LogCapture log;
    rb.AddForce({NAN, 0, 0});
    rb.AddForce({0, INFINITY, 0}, ForceMode::Impulse);
    rb.AddTorque({NAN, 0, 0});
    rb.SetVelocity({0, NAN, 0});
    rb.AddExplosionForce(NAN, {0, 0, 0}, 5.0f);
    rb.MovePosition({NAN, 0, 0});
    // One line for each of the six refused calls. The count is taken before the transform is
    // spoiled, so that case is not part of it.
    EXPECT_EQ(log.Lines().size(), 6u);
    rb.transform().SetPosition({NAN, 0, 0});  // game code wrote garbage into the transform
    Steps(5);
    EXPECT_TRUE(std::isfinite(rb.velocity().x) && std::isfinite(rb.velocity().y));
    EXPECT_TRUE(std::isfinite(rb.position().x));  // the body's last good pose came back
    EXPECT_NEAR(rb.position().y, 2.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(other.position().x));
    EXPECT_NEAR(other.velocity().magnitude(), 0.0f, 1e-5f);
}

TEST_F(BadBodyInput, ZeroSizeShapesAreClampedAndDoNotCrash) {
    Floor();
    LogCapture log;
    // Three ways to reach zero size: a zero box size, a zero radius and a zero scale on the
    // entity.
    Rigidbody& flat = DynamicBox("flat", {0, 2, 0}, {0, 0, 0});
    Rigidbody& dot = DynamicSphere("dot", {2, 2, 0}, 0.0f);
    Entity& squashed = scene().CreateEntity("squashed");
    squashed.transform().SetPosition({-2, 2, 0});
    squashed.transform().SetLocalScale({0, 0, 0});
    squashed.Add<CapsuleCollider>();
    squashed.Add<Rigidbody>();
    Steps(60);
    // Exactly one line over 60 steps, so the clamp is not reported again each step.
    EXPECT_EQ(log.Count("Physics: collider on 'flat' has a size below 0.0001 m; clamped"), 1);
    EXPECT_TRUE(std::isfinite(flat.position().y));
    EXPECT_TRUE(std::isfinite(dot.position().y));
    EXPECT_TRUE(std::isfinite(squashed.transform().position().y));
    EXPECT_GT(dot.position().y, -0.05f);  // still stopped by the floor
}

}  // namespace
}  // namespace vl::test
