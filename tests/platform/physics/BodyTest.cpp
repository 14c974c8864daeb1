/*
 * Drives rigid bodies through the engine and checks how they move under gravity, drag, forces,
 * explosions, constraints, sleep and moves made by game code. A typical test builds a small scene
 * with the fixture's helpers, advances it with Steps, then compares position or velocity with a
 * value worked out by hand for the 0.02 s step. Gravity is a global setting, so several tests
 * clear it first to leave a single effect to measure. The determinism test at the end stands
 * apart: it runs a scene of its own twice and compares the results exactly.
 */
#include <cmath>

#include "platform/physics/PhysicsFixture.h"
#include "platform/core/Log.h"

namespace vl::test {
namespace {

using BodyMotion = PhysicsTest;

// A frame exactly as long as the fixed step must run one step, not none or two through rounding.
// The other tests turn step counts into seconds and depend on this.
TEST_F(BodyMotion, OneFixedStepPerFrameOfFixedDelta) {
    Floor();
    Steps(1);
    EXPECT_EQ(engine.PhysicsStepsLastFrame(), 1);
    EXPECT_EQ(world().StepCount(), 1u);
}

TEST_F(BodyMotion, SphereDroppedOnBoxRestsOnItsSurface) {
    StaticBox("table", {0, 0.5f, 0}, {4, 1, 4});  // top at y = 1
    Rigidbody& ball = DynamicSphere("ball", {0.3f, 3.0f, -0.2f}, 0.25f);
    Steps(150);
    // The table is centred at 0.5 and is 1 high, so its top is at 1 and the ball's centre rests at
    // 1 + 0.25. The fall of 1.75 m takes about 0.6 s of the 3 s run, which leaves time to settle.
    EXPECT_NEAR(ball.position().y, 1.25f, 0.02f);
    EXPECT_NEAR(ball.position().x, 0.3f, 0.01f);
    EXPECT_LT(ball.velocity().magnitude(), 0.05f);
}

TEST_F(BodyMotion, FreeFallFollowsGravityAndItCanBeChanged) {
    Rigidbody& ball = DynamicSphere("ball", {0, 10, 0});
    Steps(50);  // 1 s
    // Gravity adds 9.81 * 0.02 = 0.1962 m/s per step, so 50 steps give 9.81 exactly as in the
    // formula. Position would depend on the integration order, velocity does not. Linear drag that
    // was not zero by default would also show up here.
    EXPECT_NEAR(ball.velocity().y, -9.81f, 1e-3f);
    Physics::SetGravity({0, 0, 0});
    const Vector3 v = ball.velocity();
    Steps(10);
    EXPECT_NEAR((ball.velocity() - v).magnitude(), 0.0f, 1e-5f);
    // World gravity comes back on the next line, but this body has opted out, so its velocity must
    // still equal v. That separates the per-body switch from the global setting.
    ball.useGravity = false;
    Physics::SetGravity({0, -9.81f, 0});
    Steps(10);
    EXPECT_NEAR((ball.velocity() - v).magnitude(), 0.0f, 1e-5f);
}

TEST_F(BodyMotion, LinearDragDecaysSpeedByTheStepRule) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        float drag;
        int steps;
    };
    for (const Case c : {Case{0.0f, 25}, Case{1.0f, 25}, Case{10.0f, 3}, Case{60.0f, 2}}) {
        Rigidbody& rb = DynamicSphere("ball", {0, 0, 0});
        rb.drag = c.drag;
        rb.angularDrag = 0.0f;
        rb.SetVelocity({10, 0, 0});
        Steps(c.steps);
        // A step multiplies speed by 1 - drag * 0.02, clamped at zero. Drag 10 over 3 steps gives
        // 10 * 0.8^3 = 5.12. Drag 60 would give a factor of -0.2, and the clamp makes the ball
        // stop instead of reversing.
        const float expected = 10.0f * std::pow(std::max(0.0f, 1.0f - c.drag * 0.02f), static_cast<float>(c.steps));
        EXPECT_NEAR(rb.velocity().x, expected, 1e-3f) << "drag " << c.drag;
        // Removed at once, because the next case creates its ball at the same place and the two
        // would collide.
        DestroyNow(rb.entity());
    }
}

TEST_F(BodyMotion, AngularDragDecaysSpin) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody& rb = DynamicSphere("ball", {0, 0, 0});
    rb.angularDrag = 5.0f;
    rb.SetAngularVelocity({0, 4, 0});
    Steps(10);
    // The same rule as for linear drag: 1 - 5 * 0.02 = 0.9 per step, so 4 rad/s falls to about
    // 1.39 after ten steps.
    EXPECT_NEAR(rb.angularVelocity().y, 4.0f * std::pow(0.9f, 10.0f), 1e-3f);
}

TEST_F(BodyMotion, EachForceModeChangesVelocityAsExpectedForMassTwo) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expectedDv;  // for an input of 10 along x, over one 0.02 s step
    };
    // Only Force and Impulse divide by the mass, and only Force and Acceleration are scaled by the
    // step time. For an input of 10 and 2 kg that gives 0.1, 0.2, 5 and 10 m/s in the order
    // listed.
    for (const Case c : {Case{ForceMode::Force, 10.0f / 2.0f * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
                         Case{ForceMode::Impulse, 10.0f / 2.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        Rigidbody& rb = DynamicSphere("ball", {0, 0, 0}, 0.5f, 2.0f);
        Steps(1);
        rb.AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
        Steps(1);  // a force lasts one step only
        // A force left in the accumulator would be applied again and double the first two cases,
        // to 0.2 and 0.4 m/s.
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
        DestroyNow(rb.entity());
    }
}

TEST_F(BodyMotion, RelativeForceAndTorqueUseTheBodyFrame) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody& rb = DynamicSphere("ball", {0, 0, 0}, 0.5f, 2.0f);
    rb.angularDrag = 0.0f;
    rb.transform().SetRotation(Quaternion::Euler({0, 90, 0}));  // local +z is world +x
    rb.AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    rb.AddRelativeTorque({0, 0, 3}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 4.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().x, 3.0f, 1e-3f);
    // Solid sphere of 2 kg, r 0.5: I = 0.2 kg m^2, so 1 N m s gives 5 rad/s.
    rb.SetAngularVelocity({0, 0, 0});
    rb.AddTorque({0, 1, 0}, ForceMode::Impulse);
    // Read with no step in between, so an impulse has to change the angular velocity during the
    // call itself.
    EXPECT_NEAR(rb.angularVelocity().y, 5.0f, 1e-3f);
}

TEST_F(BodyMotion, ExplosionFallsOffLinearlyToTheRadius) {
    Physics::SetGravity({0, 0, 0});
    const float radius = 4.0f;
    struct Case {
        float distance;
        float expectedSpeed;  // force 10 as a velocity change
    };
    // Strength falls as 1 - distance / radius: at 2 m of 4 m half of the 10 m/s is left, at 4 m
    // nothing. The case at 8 m guards the clamp, since the bare formula would give a pull of -10.
    for (const Case c : {Case{0.0f, 10.0f}, Case{radius / 2, 5.0f}, Case{radius, 0.0f}, Case{2 * radius, 0.0f}}) {
        // The tiny radius makes the ball almost a point, so it hardly matters whether distance is
        // taken to its centre or to its surface.
        Rigidbody& rb = DynamicSphere("limb", {c.distance, 0, 0}, 0.0001f);
        Steps(1);
        rb.AddExplosionForce(10.0f, {0, 0, 0}, radius, 0.0f, ForceMode::VelocityChange);
        EXPECT_NEAR(rb.velocity().magnitude(), c.expectedSpeed, 1e-2f) << c.distance;
        if (c.distance > 0.0f && c.expectedSpeed > 0.0f) {
            EXPECT_GT(rb.velocity().x, 0.0f);
        }
        // With no offset from the blast there is no direction to normalise. A NaN from dividing by
        // zero would fail the comparison below.
        if (c.distance == 0.0f) {
            EXPECT_GT(rb.velocity().y, 9.9f);  // at the centre: straight up
        }
        DestroyNow(rb.entity());
    }
}

TEST_F(BodyMotion, ExplosionUpwardsModifierLiftsTheBody) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody& rb = DynamicSphere("limb", {2, 0, 0}, 0.0001f);
    rb.AddExplosionForce(10.0f, {0, 0, 0}, 4.0f, 2.0f, ForceMode::VelocityChange);
    // The body is level with the blast, so without the modifier the push would be along x alone.
    // The bounds are loose because only the added lift and the remaining outward push matter.
    EXPECT_GT(rb.velocity().y, 1.0f);
    EXPECT_GT(rb.velocity().x, 1.0f);
}

TEST_F(BodyMotion, KinematicPlatformCarriesAndPushesABox) {
    Floor();
    Entity& platform = scene().CreateEntity("platform");
    platform.transform().SetPosition({0, 0.25f, 0});
    platform.Add<BoxCollider>().size = {4, 0.5f, 4};
    Rigidbody& pr = platform.Add<Rigidbody>();
    pr.isKinematic = true;
    Rigidbody& rider = DynamicBox("rider", {0, 1.0f, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody& pushed = DynamicBox("pushed", {3.0f, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    // The rider starts above the platform's top at 0.5 and has to land before its starting x is
    // read.
    Steps(30);
    const float riderStartX = rider.position().x;
    for (int i = 0; i < 50; ++i) {  // 1 m/s along +x for 1 s, moved by game code
        // The transform is moved, not the velocity set. The rider is carried only if the engine
        // derives a surface speed from this motion; a bare teleport would give friction nothing to
        // pass on.
        platform.transform().Translate({0.02f, 0, 0}, Space::World);
        Steps(1);
    }
    EXPECT_NEAR(platform.transform().position().x, 1.0f, 1e-4f);  // the platform goes where it is told
    EXPECT_GT(rider.position().x - riderStartX, 0.8f);             // friction carries the rider
    EXPECT_GT(rider.position().y, 0.7f);                           // still on top
    // The platform's edge goes from x = 2 to 3. The box is 0.5 wide, so its near face is pushed to
    // about 3 and its centre to about 3.25.
    EXPECT_GT(pushed.position().x, 3.2f);                          // the platform's edge shoved it
}

TEST_F(BodyMotion, FrozenRotationKeepsACapsuleUprightWhenPushedOffCentre) {
    Floor();
    Entity& e = scene().CreateEntity("player");
    e.transform().SetPosition({0, 1.0f, 0});
    e.Add<CapsuleCollider>();
    Rigidbody& rb = e.Add<Rigidbody>();
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    Steps(10);
    // Pushing 0.9 m above the centre gives an angular impulse of 50 * 0.9 = 45 N m s, which the
    // constraint has to cancel while the linear push still moves the capsule.
    rb.AddForceAtPosition({50, 0, 0}, e.transform().position() + Vector3{0, 0.9f, 0}, ForceMode::Impulse);
    Steps(40);
    EXPECT_GT(rb.position().x, 0.5f);
    EXPECT_LT(Quaternion::Angle(e.transform().rotation(), Quaternion::identity()), 0.01f);
    // The same push without the constraint tips it.
    Entity& free = scene().CreateEntity("free");
    // Set 5 m aside in z, so the first capsule, pushed along x, is out of its way.
    free.transform().SetPosition({0, 1.0f, 5});
    free.Add<CapsuleCollider>();
    Rigidbody& frb = free.Add<Rigidbody>();
    Steps(10);
    frb.AddForceAtPosition({50, 0, 0}, free.transform().position() + Vector3{0, 0.9f, 0}, ForceMode::Impulse);
    Steps(40);
    EXPECT_GT(Quaternion::Angle(free.transform().rotation(), Quaternion::identity()), 20.0f);
}

TEST_F(BodyMotion, ABodyTurnedWhileKinematicKeepsItsFrozenRotationOnceDynamic) {
    Floor();
    Entity& e = scene().CreateEntity("walker");
    e.transform().SetPosition({0, 1.0f, 0});
    e.Add<CapsuleCollider>();
    Rigidbody& rb = e.Add<Rigidbody>();
    rb.isKinematic = true;
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    for (int i = 0; i < 10; ++i) {  // turned by game code, as a walker turns to its target
        e.transform().Rotate({0, 2.0f, 0});
        Steps(1);
    }
    // Ten turns of 2 degrees make 20 degrees. The frozen rotation must be this one when the body
    // becomes dynamic, not the pose it was created with.
    const Quaternion facing = e.transform().rotation();
    rb.isKinematic = false;
    Steps(30);
    EXPECT_LT(Quaternion::Angle(e.transform().rotation(), facing), 0.01f);
}

TEST_F(BodyMotion, FrozenPositionAxisStaysPut) {
    Rigidbody& rb = DynamicSphere("ball", {0, 5, 0});
    rb.constraints = RigidbodyConstraints::FreezePositionY;
    rb.SetVelocity({1, 3, 0});
    Steps(20);
    // The constraint has to cancel both gravity and the 3 m/s upward start, while x stays free: 1
    // m/s for 0.4 s gives 0.4 m.
    EXPECT_NEAR(rb.position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
    EXPECT_GT(rb.position().x, 0.3f);
}

TEST_F(BodyMotion, SleepingBodyWakesWhenPushed) {
    Floor();
    Rigidbody& rb = DynamicBox("crate", {0, 0.5f, 0}, {1, 1, 1});
    Steps(200);
    // An assert, because the waking checks below prove nothing about a body that never slept.
    ASSERT_TRUE(rb.IsSleeping());
    rb.AddForce({0, 0, 200});
    EXPECT_FALSE(rb.IsSleeping());
    Steps(5);
    EXPECT_GT(rb.velocity().z, 0.1f);
    // The crate is still moving here, so sleep on request must not wait for it to come to rest.
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    rb.SetVelocity({0, 3, 0});
    EXPECT_FALSE(rb.IsSleeping());
}

TEST_F(BodyMotion, GameCodeMovingABodyTeleportsIt) {
    Rigidbody& rb = DynamicSphere("ball", {0, 0, 0});
    rb.useGravity = false;
    Steps(2);
    rb.transform().SetPosition({5, 1, 2});
    Steps(1);
    // The step must start from the pose game code wrote, and not overwrite it with the body's
    // earlier simulated one.
    EXPECT_NEAR((rb.position() - Vector3{5, 1, 2}).magnitude(), 0.0f, 1e-4f);
    rb.MovePosition({-1, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb.position().x, -1.0f, 1e-4f);
}

TEST_F(BodyMotion, PointVelocityIncludesSpin) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody& rb = DynamicSphere("wheel", {0, 0, 0});
    rb.SetAngularVelocity({0, 0, 2});
    // Spin adds the cross product of angular velocity and offset: (0, 0, 2) x (1, 0, 0) = (0, 2,
    // 0). No step runs first, so the answer has to come from the body's current state.
    const Vector3 v = rb.GetPointVelocity({1, 0, 0});
    EXPECT_NEAR(v.y, 2.0f, 1e-4f);
    EXPECT_NEAR(rb.worldCenterOfMass().magnitude(), 0.0f, 1e-5f);
}

// Runs a small pile-up and returns every body's final position.
std::vector<Vector3> RunPile() {
    // This runs outside the fixture, so settings changed by an earlier test, such as gravity, must
    // be put back here or the result would depend on test order.
    Physics::ResetSettings();
    Engine engine;
    Scene& s = engine.scene();
    Entity& floor = s.CreateEntity("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.Add<BoxCollider>().size = {20, 1, 20};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        Entity& e = s.CreateEntity("b");
        // Uneven offsets and tilts make the bodies hit off centre and tumble, so many contacts
        // feed into the final positions.
        e.transform().SetPosition({0.13f * static_cast<float>(i % 3), 0.6f + 0.9f * static_cast<float>(i), 0.07f * static_cast<float>(i % 2)});
        e.transform().SetEulerAngles({7.0f * static_cast<float>(i), 3.0f * static_cast<float>(i), 0});
        if (i % 2 == 0) e.Add<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        else e.Add<SphereCollider>().radius = 0.4f;
        bodies.push_back(&e.Add<Rigidbody>());
    }
    engine.RunFrames(120, Time::FixedDelta());
    std::vector<Vector3> out;
    // Positions are copied out because the bodies belong to the local engine and are gone after
    // the return.
    for (Rigidbody* rb : bodies) out.push_back(rb->position());
    return out;
}

TEST(Determinism, SameSceneTwiceGivesIdenticalPositions) {
    const std::vector<Vector3> a = RunPile();
    const std::vector<Vector3> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact equality on purpose: a different contact order or uninitialised state shows first
        // as a tiny difference, which a tolerance would hide.
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].z, b[i].z);
    }
}

}  // namespace
}  // namespace vl::test
