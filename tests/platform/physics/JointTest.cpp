// Joints as a ragdoll meets them: swinging, hanging at rest, held at their limits, broken, left
// without a partner, and bones switched from kinematic to dynamic.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BallSocketJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"

namespace vl::test {
namespace {

constexpr float kPi = 3.14159265f;

// Fixture for the joint tests. It attaches joints at points given in world space, builds hanging
// chains like the limbs of a ragdoll, and measures how far links have come apart, which shows
// whether the joints hold.
class Joints : public PhysicsTest {
protected:
    // The anchor is stored in the body's own space, worked out from its present pose, so place and
    // turn the body before calling this. Without a partner the joint ties the body to the world.
    // Callers set the axis and limits on the returned joint before the next step.
    template <class J>
    J& Join(Rigidbody& rb, const Vector3& worldAnchor, Rigidbody* partner = nullptr) {
        J& joint = rb.entity().Add<J>();
        joint.anchor = rb.transform().InverseTransformPoint(worldAnchor);
        joint.connectedBody = partner;
        return joint;
    }
    // A chain of `links` boxes 0.6 m long hanging from `top`, each link a child of the one above
    // (as ragdoll bones are), tilted `degrees` about z, joined end to end by ball joints.
    std::vector<Rigidbody*> Chain(const Vector3& top, int links, float degrees, bool hungFromTheWorld = true) {
        std::vector<Rigidbody*> out;
        const Quaternion tilt = Quaternion::Euler({0, 0, degrees});
        Transform* parent = nullptr;
        for (int i = 0; i < links; ++i) {
            Entity& e = scene().CreateEntity("link", parent);
            // Centres lie 0.3, 0.9, 1.5 m and so on down the tilted line, so the top of one link
            // meets the bottom of the link above. The pose is given in world space even though the
            // link already has a parent.
            e.transform().SetPositionAndRotation(top + tilt * Vector3{0, -0.3f - 0.6f * static_cast<float>(i), 0}, tilt);
            e.Add<BoxCollider>().size = {0.2f, 0.6f, 0.2f};
            Rigidbody& rb = e.Add<Rigidbody>();
            // Damping lets the swing die out; without it the chain would take far longer to come
            // to rest.
            rb.drag = 1.0f;
            rb.angularDrag = 1.0f;
            // When the chain is not hung from the world, only its first link goes without a joint.
            // The others are still tied to the link above.
            if (!out.empty() || hungFromTheWorld)
                Join<BallSocketJoint>(rb, e.transform().TransformPoint({0, 0.3f, 0}), out.empty() ? nullptr : out.back());
            out.push_back(&rb);
            parent = &e.transform();
        }
        return out;
    }
    // Metres between where each link's top is and where the link above has its bottom.
    static float WidestGap(const std::vector<Rigidbody*>& chain, const Vector3& top) {
        // The first link is measured against the given point and the others against the link
        // above. An empty chain gives 0.
        float widest = 0.0f;
        for (size_t i = 0; i < chain.size(); ++i) {
            const Vector3 above = i == 0 ? top : chain[i - 1]->transform().TransformPoint({0, -0.3f, 0});
            widest = std::max(widest, (chain[i]->transform().TransformPoint({0, 0.3f, 0}) - above).magnitude());
        }
        return widest;
    }
};

class Pendulum : public Joints, public ::testing::WithParamInterface<JointKind> {};

// Seconds of one full swing, from five crossings of x = 0.
float MeasuredPeriod(Engine& engine, const Rigidbody& bob) {
    std::vector<float> crossings;
    float lastX = bob.transform().position().x;
    for (int step = 1; step <= 500 && crossings.size() < 5; ++step) {
        engine.Frame(Time::FixedDelta());
        const float x = bob.transform().position().x;
        // A change of sign means x passed zero during this step, and the line below finds when by
        // linear interpolation. From 0.02 to -0.01 the fraction x / (x - lastX) is 1/3, so the
        // crossing is a third of a step before the end. The signs differ, so the divisor is not
        // zero.
        if ((lastX > 0.0f) != (x > 0.0f))
            crossings.push_back((static_cast<float>(step) - x / (x - lastX)) * Time::FixedDelta());
        lastX = x;
    }
    // Five crossings span four half swings, which is two periods, hence the division by 2. Too few
    // crossings within 10 s give 0, which fails the caller's comparison.
    return crossings.size() < 5 ? 0.0f : (crossings[4] - crossings[0]) / 2.0f;
}

TEST_P(Pendulum, SwingsWithThePeriodOfItsLength) {
    // A 2 m rod hung by its top end, let go 10 degrees aside: a physical pendulum.
    const Vector3 pivot{0, 5, 0};
    const float length = 2.0f;
    const float width = 0.1f;
    const float amplitude = 10.0f * kPi / 180.0f;
    Rigidbody& rod = DynamicBox("rod", pivot + Vector3{std::sin(amplitude), -std::cos(amplitude), 0} * (length / 2.0f),
                                {width, length, width});
    rod.transform().SetRotation(Quaternion::Euler({0, 0, 10.0f}));
    rod.angularDrag = 0.0f;
    Joint& joint = GetParam() == JointKind::Hinge ? static_cast<Joint&>(Join<HingeJoint>(rod, pivot))
                                                  : static_cast<Joint&>(Join<BallSocketJoint>(rod, pivot));
    // The rod swings in the xy plane, so the hinge must turn about z; with another axis it would
    // block the swing.
    joint.axis = {0, 0, 1};
    // T = 2 pi sqrt(I / (m g d)) about the pivot, with the first correction for the amplitude.
    const float d = length / 2.0f;
    // Inertia per kilogram about the pivot: (4 + 0.01) / 12 + 1 = 1.334, by the parallel axis
    // theorem. The mass cancels. The period comes to about 2.32 s, and the 1% allowed is close to
    // one step, which is why crossings are timed more finely than by whole steps.
    const float inertiaPerKg = (length * length + width * width) / 12.0f + d * d;
    const float expected = 2.0f * kPi * std::sqrt(inertiaPerKg / (9.81f * d)) * (1.0f + amplitude * amplitude / 16.0f);
    EXPECT_NEAR(MeasuredPeriod(engine, rod), expected, 0.01f * expected);
    EXPECT_LT((rod.transform().TransformPoint({0, d, 0}) - pivot).magnitude(), 0.005f);
    EXPECT_TRUE(joint.IsConnected());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Pendulum, ::testing::Values(JointKind::Hinge, JointKind::BallSocket));

TEST_F(Joints, AChainOfChildBonesComesToRestHangingStraight) {
    const Vector3 top{0, 6, 0};
    const std::vector<Rigidbody*> chain = Chain(top, 4, 40.0f);
    Steps(600);
    EXPECT_LT(WidestGap(chain, top), 0.01f);
    for (Rigidbody* link : chain) {
        EXPECT_NEAR(link->transform().position().x, 0.0f, 0.02f);
        EXPECT_LT(link->velocity().magnitude(), 0.05f);
    }
    // The last of four links has its centre at 6 - 0.3 - 1.8 = 3.9 once the chain hangs straight.
    EXPECT_NEAR(chain.back()->transform().position().y, top.y - 0.3f - 0.6f * 3.0f, 0.02f);
    // One joint ties the first link to the world and three tie the links together.
    EXPECT_EQ(world().JointCount(), 4);
}

TEST_F(Joints, HingeLimitsHoldBothWays) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        float spin;       // rad/s about the hinge axis
        float expected;   // degrees where it stops
    };
    for (const Case& c : {Case{6.0f, 40.0f}, Case{-6.0f, -10.0f}}) {
        Rigidbody& door = DynamicBox("door", {0, 0, 0}, {0.1f, 2.0f, 1.0f});
        door.angularDrag = 0.0f;
        // The door is 1 m wide along z, so this anchor lies on its edge and the door swings like a
        // real one instead of spinning about its centre.
        HingeJoint& hinge = Join<HingeJoint>(door, {0, 0, -0.5f});
        hinge.axis = {0, 1, 0};
        hinge.useLimits = true;
        hinge.minAngle = -10.0f;
        hinge.maxAngle = 40.0f;
        Steps(1);
        door.SetAngularVelocity({0, c.spin, 0});
        float reached = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Steps(1);
            // Euler angles may come back as 350 for a turn of -10. DeltaAngle maps them to the
            // range around zero, so the negative limit can be compared.
            const float turned = Mathf::DeltaAngle(0.0f, door.transform().eulerAngles().y);
            // Keeps the farthest turn in the direction of the spin, because the door may rebound
            // from its limit before the loop ends.
            reached = c.spin > 0.0f ? std::max(reached, turned) : std::min(reached, turned);
        }
        EXPECT_NEAR(reached, c.expected, 3.0f) << c.spin;
        EXPECT_NEAR(hinge.angle(), Mathf::DeltaAngle(0.0f, door.transform().eulerAngles().y), 0.5f);
        // Destroy is deferred; the step after it lets the removal happen before the next case puts
        // a door in the same place.
        Destroy(door.entity());
        Steps(1);
    }
}

TEST_F(Joints, BallSocketKeepsItsConeAndTwist) {
    struct Case {
        Vector3 velocity;  // m/s given to the hanging bone
        Vector3 spin;      // rad/s
    };
    // The first case throws the bone sideways to test the swing cone, the second spins it about
    // its own length to test the twist.
    for (const Case& c : {Case{{6, 0, 0}, {0, 0, 0}}, Case{{0, 0, 0}, {0, 6, 0}}}) {
        const Vector3 pivot{0, 5, 0};
        Rigidbody& bone = DynamicBox("bone", pivot - Vector3{0, 0.5f, 0}, {0.2f, 1.0f, 0.2f});
        bone.angularDrag = 0.0f;
        BallSocketJoint& ball = Join<BallSocketJoint>(bone, pivot);
        // The axis runs down the hanging bone, so the swing limit is a cone about straight down
        // and the twist is a turn about the bone's length.
        ball.axis = {0, -1, 0};
        ball.swingLimit = 30.0f;
        ball.twistLimit = 20.0f;
        Steps(1);
        bone.SetVelocity(c.velocity);
        bone.SetAngularVelocity(c.spin);
        float widestSwing = 0.0f;
        float widestTwist = 0.0f;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            const Quaternion q = bone.transform().rotation();
            widestSwing = std::max(widestSwing, Vector3::Angle(q * Vector3::down(), Vector3::down()));
            // The Euler y angle serves as the twist because in the spin case the bone hangs nearly
            // upright, where a turn about world y and one about its length agree.
            widestTwist = std::max(widestTwist, std::fabs(Mathf::DeltaAngle(0.0f, q.eulerAngles().y)));
        }
        // The 3 degrees above each limit allow for the solver, which pulls a body back after it
        // has passed the limit a little.
        EXPECT_LT(widestSwing, 33.0f);
        EXPECT_LT(widestTwist, 23.0f);
        EXPECT_GT(std::max(widestSwing, widestTwist), 15.0f);  // it was really pushed to a limit
        EXPECT_NEAR((bone.transform().TransformPoint({0, 0.5f, 0}) - pivot).magnitude(), 0.0f, 0.02f);
        Destroy(bone.entity());
        Steps(1);
    }
}

TEST_F(Joints, AFixedPairFallsAndLandsAsOne) {
    Floor();
    Rigidbody& left = DynamicBox("left", {0, 3, 0}, {1, 1, 1});
    // The boxes share a face at x = 0.5 but this one sits 0.2 m higher, so the left one reaches
    // the floor first and the joint has to carry the load of the landing.
    Rigidbody& right = DynamicBox("right", {1, 3.2f, 0}, {1, 1, 1});
    Join<FixedJoint>(right, {0.5f, 3.1f, 0}, &left);
    // Measured in the left box's own frame, so the pair may move and tip as it likes; only a shift
    // of one box against the other counts.
    const Vector3 apart = left.transform().InverseTransformPoint(right.transform().position());
    Steps(150);
    const Vector3 now = left.transform().InverseTransformPoint(right.transform().position());
    EXPECT_LT((now - apart).magnitude(), 0.01f);
    EXPECT_LT(Quaternion::Angle(left.transform().rotation(), right.transform().rotation()), 1.0f);
    EXPECT_LT(left.transform().position().y, 1.0f);  // landed
}

TEST_F(Joints, BreakForceBreaksAJointThatCannotHoldItsLoad) {
    struct Case {
        float breakForce;  // N, holding a 10 kg ball (98 N)
        bool breaks;
    };
    for (const Case& c : {Case{50.0f, true}, Case{500.0f, false}}) {
        Rigidbody& ball = DynamicSphere("ball", {0, 5, 0}, 0.2f, 10.0f);
        FixedJoint& joint = Join<FixedJoint>(ball, {0, 5.5f, 0});
        joint.breakForce = c.breakForce;
        Steps(30);
        EXPECT_EQ(joint.IsBroken(), c.breaks) << c.breakForce;
        EXPECT_EQ(joint.IsConnected(), !c.breaks);
        // A ball that breaks loose falls about 1.8 m in 30 steps, from 5 to roughly 3.2, while a
        // held one stays near 5. Comparing with the flag checks both outcomes in one line.
        EXPECT_EQ(ball.transform().position().y < 4.0f, c.breaks);
        Destroy(ball.entity());
        Steps(1);
    }
}

TEST_F(Joints, LosingAPartnerLeavesTheBodyFreeWithoutACrash) {
    enum class Gone { ConnectedBody, JointEntity, OwnBodyComponent };
    for (Gone gone : {Gone::ConnectedBody, Gone::JointEntity, Gone::OwnBodyComponent}) {
        // Two vertical links with their centres at 7.7 and 7.1: one joint holds the upper to the
        // world, the other the lower to the upper.
        const std::vector<Rigidbody*> chain = Chain({0, 8, 0}, 2, 0.0f);
        Steps(5);
        ASSERT_EQ(world().JointCount(), 2);
        Rigidbody& upper = *chain[0];
        Rigidbody& lower = *chain[1];
        Entity& lowerEntity = lower.entity();
        lower.transform().SetParent(nullptr);  // so destroying one bone does not take the other
        switch (gone) {
            case Gone::ConnectedBody: Destroy(upper.entity()); break;
            case Gone::JointEntity: Destroy(lowerEntity); break;
            // Removes only the Rigidbody component. The entity and its joint component live on, so
            // the joint must cope with losing the body it belongs to.
            case Gone::OwnBodyComponent: Destroy(lower); break;
        }
        Steps(30);
        // Destroying the upper bone takes its own joint to the world and leaves the lower's joint
        // without a partner, so none remain. In the other cases the upper bone keeps its joint to
        // the world.
        EXPECT_EQ(world().JointCount(), gone == Gone::ConnectedBody ? 0 : 1) << static_cast<int>(gone);
        if (gone == Gone::ConnectedBody) {
            EXPECT_LT(lower.transform().position().y, 6.0f);  // falls freely
            EXPECT_FALSE(lower.entity().Get<BallSocketJoint>()->IsConnected());
            Destroy(lower.entity());
        } else {
            EXPECT_NEAR(upper.transform().position().y, 7.7f, 0.02f);  // still hangs from the world
            Destroy(upper.entity());
            // Only in this case does the lower entity still exist, with its body gone. In the
            // JointEntity case it was destroyed above.
            if (gone == Gone::OwnBodyComponent) Destroy(lowerEntity);
        }
        Steps(1);
        EXPECT_EQ(world().JointCount(), 0);
    }
}

TEST_F(Joints, KinematicBonesGoLimpOnDeathAndHoldTogether) {
    Floor();
    const Vector3 top{0, 3, 0};
    const std::vector<Rigidbody*> bones = Chain(top, 3, 0.0f, false);
    for (Rigidbody* bone : bones) bone->isKinematic = true;
    // Alive: the animation carries the bones (here game code moves the root bone), nothing falls.
    for (int i = 0; i < 20; ++i) {
        // Moves the root bone alone. The others follow as its child transforms, 20 * 0.02 = 0.4 m
        // in all, and being kinematic they must not sag or lag behind.
        bones[0]->transform().SetPosition(bones[0]->transform().position() + Vector3{0.02f, 0, 0});
        Steps(1);
    }
    // The third link's centre is 0.3 + 2 * 0.6 = 1.5 m below the top.
    EXPECT_NEAR(bones[2]->transform().position().y, top.y - 1.5f, 1e-3f);
    EXPECT_NEAR(bones[2]->transform().position().x, 0.4f, 1e-3f);
    // Death: every bone dynamic, the body falls in a heap with its joints holding.
    for (Rigidbody* bone : bones) bone->isKinematic = false;
    Steps(200);
    for (Rigidbody* bone : bones) EXPECT_LT(bone->transform().position().y, 0.7f);
    // The root bone has no joint of its own, so its lower end takes the place of the fixed top and
    // the two real joints are measured.
    EXPECT_LT(WidestGap({bones[1], bones[2]}, bones[0]->transform().TransformPoint({0, -0.3f, 0})), 0.02f);
    // And back: a kinematic bone stays where it was put, whatever its dynamic children do.
    bones[0]->isKinematic = true;
    // Taken after the switch and before any step. The comparisons are exact because physics must
    // not write to a kinematic bone's pose at all, even with joints pulling on it.
    const Vector3 held = bones[0]->transform().position();
    Steps(20);
    EXPECT_EQ(bones[0]->transform().position().x, held.x);
    EXPECT_EQ(bones[0]->transform().position().y, held.y);
}

std::vector<Vector3> SwungChain() {
    Engine engine;
    Physics::ResetSettings();
    std::vector<Rigidbody*> links;
    Transform* parent = nullptr;
    for (int i = 0; i < 3; ++i) {
        Entity& e = engine.scene().CreateEntity("link", parent);
        e.transform().SetPosition({0.6f * static_cast<float>(i) + 0.3f, 5, 0});
        // Turned by 90 degrees about z, local +y points to world -x, so the anchor at 0.3 is the
        // end nearest x = 0. Centres at 0.3, 0.9 and 1.5 make the ends meet, and the chain starts
        // level and swings down.
        e.transform().SetRotation(Quaternion::Euler({0, 0, 90}));
        e.Add<BoxCollider>().size = {0.2f, 0.6f, 0.2f};
        Rigidbody& rb = e.Add<Rigidbody>();
        BallSocketJoint& joint = e.Add<BallSocketJoint>();
        joint.anchor = {0, 0.3f, 0};
        joint.connectedBody = links.empty() ? nullptr : links.back();
        // The limit makes limit handling part of what has to repeat exactly.
        joint.swingLimit = 60.0f;
        links.push_back(&rb);
        parent = &e.transform();
    }
    engine.RunFrames(120, Time::FixedDelta());
    std::vector<Vector3> out;
    for (Rigidbody* rb : links) out.push_back(rb->transform().position());
    return out;
}

TEST(JointDeterminism, TheSameSwingTwiceGivesIdenticalPositions) {
    const std::vector<Vector3> first = SwungChain();
    const std::vector<Vector3> second = SwungChain();
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact comparison, as joint solving must not depend on anything left over from the first
        // run, such as memory addresses used for ordering.
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
        EXPECT_EQ(first[i].z, second[i].z);
    }
    // Two chains that never moved would also match, so this shows that the last link fell from its
    // starting height of 5.
    EXPECT_LT(first.back().y, 4.5f);  // it swung down
}

}  // namespace
}  // namespace vl::test
