// Which objects may meet is decided from copies the world keeps beside Bullet's objects; these change
// an owner, a trigger's body, a kinematic flag or a layer mid-run and watch the pairs follow at once.
#include <string>
#include <vector>

#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl::test {
namespace {

class Entries : public Component {
    VL_COMPONENT(Entries)
public:
    std::vector<std::string> names;
    void OnTriggerEnter(Collider& o) override { names.push_back(o.name()); }
    void OnCollisionEnter(const Contact&) override { ++touches; }
    void OnCollisionStay(const Contact&) override { ++touches; }
    int touches = 0;
};

using PairsFollowChanges = PhysicsTest;

constexpr float kRestY = 0.5f;  // a 1 m box or ball on the floor

// Scenery and a kinematic body never meet: once made kinematic, a box resting on the floor stops
// hearing of it, and it hears of it again once dynamic.
TEST_F(PairsFollowChanges, ABodyMadeKinematicStopsMeetingTheFloorAndMeetsItAgainWhenDynamic) {
    Floor();
    Rigidbody& box = DynamicBox("box", {0, kRestY, 0}, Vector3::one());
    Entries& heard = box.entity().Add<Entries>();
    Steps(20);
    EXPECT_GT(heard.touches, 0);
    box.isKinematic = true;
    box.transform().SetPosition({0, kRestY - 0.05f, 0});  // pressed into the floor
    Steps(2);
    heard.touches = 0;
    Steps(10);
    EXPECT_EQ(heard.touches, 0);
    box.isKinematic = false;
    Steps(10);
    EXPECT_GT(heard.touches, 0);
}

// Each row moves the ball or the floor onto another layer while the ball rests on the floor; layers 8
// and 9 ignore each other.
struct LayerCase {
    int ballLayer;
    int floorLayer;
    bool moveBall;  // else the floor
    int layer;
    bool fallsThrough;
};

class LayerChanges : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerChanges, TakeEffectAtTheNextStep) {
    const LayerCase& c = GetParam();
    Entity& floor = Floor();
    floor.SetLayer(c.floorLayer);
    Rigidbody& ball = DynamicSphere("ball", {0, kRestY, 0});
    ball.entity().SetLayer(c.ballLayer);
    Physics::IgnoreLayerCollision(8, 9);
    Steps(30);
    (c.moveBall ? ball.entity() : floor).SetLayer(c.layer);
    ball.WakeUp();
    Steps(30);
    if (c.fallsThrough)
        EXPECT_LT(ball.position().y, 0.0f);
    else
        EXPECT_NEAR(ball.position().y, kRestY, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(BodyOrScenery, LayerChanges,
                         ::testing::Values(LayerCase{0, 8, true, 9, true}, LayerCase{9, 0, false, 8, true},
                                           LayerCase{9, 0, false, 1, false}),
                         [](const ::testing::TestParamInfo<LayerCase>& i) {
                             return std::string(i.param.moveBall ? "Ball" : "Floor") + "ToLayer" +
                                    std::to_string(i.param.layer);
                         });

// A trigger never feels its own body; handed to another body, it feels the first one.
TEST_F(PairsFollowChanges, ATriggerHandedToAnotherBodyFeelsItsFormerOwner) {
    Rigidbody& first = DynamicBox("first", {0, 2, 0}, Vector3::one());
    first.isKinematic = true;
    Rigidbody& second = DynamicBox("second", {5, 2, 0}, Vector3::one());
    second.isKinematic = true;
    Entity& sensor = scene().CreateEntity("sensor");
    sensor.transform().SetParent(&first.transform(), false);
    auto& volume = sensor.Add<BoxCollider>();
    volume.size = {2, 2, 2};
    volume.isTrigger = true;
    Entries& heard = sensor.Add<Entries>();
    Steps(5);
    EXPECT_TRUE(heard.names.empty());

    sensor.transform().SetParent(&second.transform(), true);  // stays where it is, over the first body
    Steps(5);
    ASSERT_EQ(heard.names.size(), 1u);
    EXPECT_EQ(heard.names[0], "first");
}

// Moving a parent two levels up onto a body hands the collider below to that body, and off it again.
TEST_F(PairsFollowChanges, AColliderFollowsItsGrandparentOntoABodyAndOff) {
    Rigidbody& cart = DynamicBox("cart", {0, 2, 0}, Vector3::one());
    cart.isKinematic = true;
    Entity& axle = scene().CreateEntity("axle");
    axle.transform().SetPosition({3, 2, 0});
    Entity& wheel = scene().CreateEntity("wheel", &axle.transform());
    const auto& rim = wheel.Add<SphereCollider>();
    Steps(2);
    EXPECT_EQ(rim.attachedRigidbody(), nullptr);
    axle.transform().SetParent(&cart.transform());
    Steps(1);
    EXPECT_EQ(rim.attachedRigidbody(), &cart);
    axle.transform().SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(rim.attachedRigidbody(), nullptr);
}

// A mesh below a body is left out of it; once the body goes, the mesh is scenery a ray can hit.
TEST_F(PairsFollowChanges, AMeshLeftOutOfABodyBecomesSceneryWhenTheBodyGoes) {
    Rigidbody& cart = DynamicBox("cart", {0, 5, 0}, Vector3::one());
    cart.isKinematic = true;
    Entity& deck = scene().CreateEntity("deck", &cart.transform());
    deck.transform().SetLocalPosition({0, -3, 0});
    deck.Add<MeshCollider>().SetMesh({{-2, 0, -2}, {2, 0, -2}, {0, 0, 2}}, {0, 1, 2, 0, 2, 1});
    Steps(2);
    Hit hit;
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, Vector3::down(), hit, 5.0f));
    Destroy(cart);
    Steps(2);
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vector3::down(), hit, 5.0f));
    EXPECT_EQ(hit.collider->name(), "deck");
}

// The copies ride in the proxies' filter groups; Bullet's own group-and-mask test (its swept continuous
// collision uses it) must still pass every pair, as it did when every object had the default ones.
TEST_F(PairsFollowChanges, BulletsOwnGroupAndMaskTestStillPassesEveryPair) {
    Floor();
    Rigidbody& ball = DynamicSphere("ball", {0, 2, 0});
    ball.entity().SetLayer(9);
    Rigidbody& held = DynamicBox("held", {3, 2, 0}, Vector3::one());
    held.isKinematic = true;
    Entity& sensor = scene().CreateEntity("sensor", &held.transform());
    sensor.Add<BoxCollider>().isTrigger = true;
    Steps(2);
    const btCollisionObjectArray& all = world().impl().world.getCollisionObjectArray();
    ASSERT_EQ(all.size(), 4);
    for (int i = 0; i < all.size(); ++i) {
        for (int k = 0; k < all.size(); ++k) {
            const btBroadphaseProxy& a = *all[i]->getBroadphaseHandle();
            const btBroadphaseProxy& b = *all[k]->getBroadphaseHandle();
            EXPECT_TRUE((a.m_collisionFilterGroup & b.m_collisionFilterMask) != 0 &&
                        (b.m_collisionFilterGroup & a.m_collisionFilterMask) != 0);
        }
    }
}

}  // namespace
}  // namespace vl::test
