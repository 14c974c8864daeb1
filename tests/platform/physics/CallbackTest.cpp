/*
 * Checks which trigger and collision callbacks components receive, how often, in what order and
 * with what contact data. Recorder turns callbacks into a list of strings; a test puts one on a
 * zone, a floor or a body, advances the world, then counts entries or compares their places in the
 * list. The trigger tests mostly use a box without a rigid body as the zone, and the collision
 * tests let bodies meet a floor. A pair that starts to touch gives an enter in that step and stays
 * from the next one, and many of the expected counts rest on this.
 */
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsFixture.h"

namespace vl::test {
namespace {

// Records every callback it receives as "Kind:otherEntity".
class Recorder : public Component {
    VL_COMPONENT(Recorder)
public:
    std::vector<std::string> events;
    std::vector<Contact> contacts;  // collision callbacks, copied without their points
    float maxImpactSpeed = 0.0f;
    int points = 0;
    void OnTriggerEnter(Collider& o) override { events.push_back("TriggerEnter:" + o.name()); }
    void OnTriggerStay(Collider& o) override { events.push_back("TriggerStay:" + o.name()); }
    void OnTriggerExit(Collider& o) override { events.push_back("TriggerExit:" + o.name()); }
    // The impact speed is the largest over all enters, while the point count and impulse come from
    // the latest one. The normal changes only when the contact has points, so it can be older than
    // the impulse.
    void OnCollisionEnter(const Contact& c) override {
        events.push_back("CollisionEnter:" + c.collider->name());
        maxImpactSpeed = std::max(maxImpactSpeed, c.relativeVelocity.magnitude());
        points = static_cast<int>(c.points.size());
        if (!c.points.empty()) lastNormal = c.points[0].normal;
        lastImpulse = c.impulse;
    }
    void OnCollisionStay(const Contact& c) override { events.push_back("CollisionStay:" + c.collider->name()); }
    void OnCollisionExit(const Contact& c) override { events.push_back("CollisionExit:" + c.collider->name()); }
    // Compares whole strings, so counting "TriggerEnter:a" does not pick up "TriggerEnter:arm".
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    // Gives -1 for an event that never came, and -1 is less than any real index. A check that one
    // event precedes another therefore needs a count check beside it.
    int FirstIndex(const std::string& e) const {
        const auto it = std::find(events.begin(), events.end(), e);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
    Vector3 lastNormal;
    Vector3 lastImpulse;
};

using TriggerVolumes = PhysicsTest;

// Makes a static trigger: it has no Rigidbody of its own. The position is the box's centre and the
// size its full edge lengths, so size 2 reaches 1 m to either side.
Entity& TriggerBox(Scene& s, const char* name, const Vector3& pos, const Vector3& size) {
    Entity& e = s.CreateEntity(name);
    e.transform().SetPosition(pos);
    auto& box = e.Add<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return e;
}

TEST_F(TriggerVolumes, BodyPassingThroughGivesEnterStayExitOnBothSides) {
    Physics::SetGravity({0, 0, 0});
    Entity& zone = TriggerBox(scene(), "zone", {0, 0, 0}, {2, 2, 2});
    Recorder& zoneLog = zone.Add<Recorder>();
    Rigidbody& ball = DynamicSphere("ball", {-3, 0, 0}, 0.25f);
    Recorder& ballLog = ball.entity().Add<Recorder>();
    ball.SetVelocity({5, 0, 0});  // 0.1 m per step: inside for about 20 steps
    Steps(80);
    EXPECT_EQ(zoneLog.Count("TriggerEnter:ball"), 1);
    EXPECT_EQ(zoneLog.Count("TriggerExit:ball"), 1);
    // The ball touches the zone while its centre is between -1.25 and 1.25, which is 2.5 m or
    // about 25 steps at 0.1 m each. The bound of 15 leaves room for how the first and last steps
    // fall.
    EXPECT_GE(zoneLog.Count("TriggerStay:ball"), 15);
    EXPECT_LT(zoneLog.FirstIndex("TriggerEnter:ball"), zoneLog.FirstIndex("TriggerStay:ball"));
    EXPECT_LT(zoneLog.FirstIndex("TriggerStay:ball"), zoneLog.FirstIndex("TriggerExit:ball"));
    EXPECT_EQ(ballLog.Count("TriggerEnter:zone"), 1);
    EXPECT_EQ(ballLog.Count("TriggerExit:zone"), 1);
    EXPECT_NEAR(ball.velocity().x, 5.0f, 1e-4f);  // a trigger pushes nothing
}

TEST_F(TriggerVolumes, StayComesOncePerStepWhileOverlappingEvenAsleep) {
    Floor();
    Entity& zone = TriggerBox(scene(), "zone", {0, 0.5f, 0}, {3, 1, 3});
    Recorder& log = zone.Add<Recorder>();
    Rigidbody& crate = DynamicBox("crate", {0, 0.5f, 0}, {1, 1, 1});
    Steps(200);
    ASSERT_TRUE(crate.IsSleeping());
    // Drops the enter and the stays from settling, so that the counts below cover just the ten
    // steps in which the crate sleeps. The total of 10 also rules out a stray exit and new enter.
    log.events.clear();
    Steps(10);
    EXPECT_EQ(log.Count("TriggerStay:crate"), 10);
    EXPECT_EQ(static_cast<int>(log.events.size()), 10);
}

TEST_F(TriggerVolumes, ExitWhenTheBodyInsideIsDestroyedDisabledOrDeactivated) {
    Physics::SetGravity({0, 0, 0});
    Entity& zone = TriggerBox(scene(), "zone", {0, 0, 0}, {4, 4, 4});
    Recorder& log = zone.Add<Recorder>();
    Rigidbody& a = DynamicSphere("a", {-1, 0, 0}, 0.2f);
    Rigidbody& b = DynamicSphere("b", {0, 0, 0}, 0.2f);
    Rigidbody& c = DynamicSphere("c", {1, 0, 0}, 0.2f);
    Steps(2);
    ASSERT_EQ(log.Count("TriggerEnter:a") + log.Count("TriggerEnter:b") + log.Count("TriggerEnter:c"), 3);
    // Destroy is deferred, unlike the two calls after it, so the exit of this ball is checked only
    // after further steps have run.
    Destroy(a.entity());
    b.entity().Get<SphereCollider>()->SetEnabled(false);
    c.entity().SetActive(false);
    EXPECT_EQ(log.Count("TriggerExit:b"), 1);  // at once: the collider leaves the world now
    EXPECT_EQ(log.Count("TriggerExit:c"), 1);
    Steps(3);
    EXPECT_EQ(log.Count("TriggerExit:a"), 1);
    // With the list emptied, two silent steps show that a removed collider gives no second exit
    // and no more stays.
    log.events.clear();
    Steps(2);
    EXPECT_TRUE(log.events.empty());
    // Coming back is a new enter.
    c.entity().SetActive(true);
    Steps(1);
    EXPECT_EQ(log.Count("TriggerEnter:c"), 1);
}

// Destroys whatever enters it, from inside the callback.
class Shredder : public Component {
    VL_COMPONENT(Shredder)
public:
    int exits = 0;
    // DestroyNow removes the entity while the world is still handing out this step's callbacks.
    // The dispatcher must therefore not touch the collider again for listeners that come later.
    void OnTriggerEnter(Collider& o) override { DestroyNow(o.entity()); }
    void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(TriggerVolumes, DestroyingTheOtherInsideACallbackIsSafe) {
    Physics::SetGravity({0, 0, 0});
    Entity& zone = TriggerBox(scene(), "zone", {0, 0, 0}, {4, 4, 4});
    // Must be added before the recorder, since components on one entity hear a callback in that
    // order. The other way round, the recorder would log the enter before the ball was destroyed.
    Shredder& s = zone.Add<Shredder>();
    Recorder& log = zone.Add<Recorder>();
    DynamicSphere("a", {-1, 0, 0}, 0.2f);
    DynamicSphere("b", {1, 0, 0}, 0.2f);
    Steps(3);
    // A ball destroyed inside its own enter still owes the zone an exit, one for each of the two.
    EXPECT_EQ(s.exits, 2);
    EXPECT_EQ(world().BodyCount(), 0);
    // The recorder after the shredder on the same entity saw the exit, never an enter for a dead body.
    EXPECT_EQ(log.Count("TriggerEnter:a"), 0);
}

TEST_F(TriggerVolumes, SensorOnAChildOfABodyFeelsStaticGround) {
    Floor();
    Rigidbody& player = DynamicSphere("player", {0, 3, 0}, 0.5f);
    Entity& feet = scene().CreateEntity("feet", &player.transform());
    feet.transform().SetLocalPosition({0, -0.5f, 0});
    auto& sensor = feet.Add<SphereCollider>();
    sensor.radius = 0.1f;
    sensor.isTrigger = true;
    Recorder& log = feet.Add<Recorder>();
    Steps(10);
    EXPECT_EQ(log.Count("TriggerEnter:floor"), 0);
    // The sensor has no Rigidbody itself and belongs to the one on its parent. That makes it part
    // of a moving body, which is why it can sense a static floor.
    EXPECT_EQ(sensor.attachedRigidbody(), &player);
    Steps(80);
    // The sensor meets the floor when the player's centre is at 0.5 + 0.1 = 0.6. From 3 m that
    // takes about 0.7 s or 35 steps, so it has not happened after 10 steps and is well past after
    // 90.
    EXPECT_EQ(log.Count("TriggerEnter:floor"), 1);
    EXPECT_GT(log.Count("TriggerStay:floor"), 5);
    // At rest the sensor reaches 0.1 m into the floor. If it were solid, the player would stand at
    // 0.6 instead of 0.5.
    EXPECT_NEAR(player.position().y, 0.5f, 0.02f);  // the sensor does not hold the body up
}

TEST_F(TriggerVolumes, CallbacksFollowColliderIdOrder) {
    Physics::SetGravity({0, 0, 0});
    Entity& zone = TriggerBox(scene(), "zone", {0, 0, 0}, {6, 6, 6});
    Recorder& log = zone.Add<Recorder>();
    // Created in this order; placed so Bullet would meet them in another.
    DynamicSphere("first", {2, 0, 0}, 0.2f);
    DynamicSphere("second", {-2, 0, 0}, 0.2f);
    DynamicSphere("third", {0, 0, 0}, 0.2f);
    Steps(1);
    // The balls start inside the zone, so one step gives three enters and no stay yet. Asserted,
    // because the lines below index the list.
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], "TriggerEnter:first");
    EXPECT_EQ(log.events[1], "TriggerEnter:second");
    EXPECT_EQ(log.events[2], "TriggerEnter:third");
}

// Overlap is decided against the shapes as they collide: near a face and a capsule's end a few
// millimetres decide; box edges are rounded by the collision margin (under 2 cm).
TEST_F(TriggerVolumes, OverlapFollowsTheShapesToTheMillimetre) {
    Physics::SetGravity({0, 0, 0});
    Entity& zone = TriggerBox(scene(), "zone", {0, 0, 0}, {2, 2, 2});
    Recorder& log = zone.Add<Recorder>();
    struct Case {
        const char* name;
        Vector3 position;
        bool capsule;  // else a sphere of radius 0.5
        bool touching;
    };
    // The zone's faces are 1 m from its centre, so a sphere of radius 0.5 touches up to 1.5 and
    // the face cases sit 5 mm to either side. The capsule reaches 3 / 2 = 1.5 m along its axis,
    // which puts its limit at 2.5.
    const Case cases[] = {
        {"face in", {1.495f, 0, 0}, false, true},
        {"face out", {1.505f, 0, 0}, false, false},
        {"edge in", {1.34f, 1.34f, 0}, false, true},     // 0.48 from the edge
        {"edge out", {1.37f, 1.37f, 0}, false, false},   // 0.52 from the edge
        {"cap in", {0, 0, -2.495f}, true, true},         // capsule end 1.495 from its centre
        {"cap out", {0, 0, -2.505f}, true, false},
    };
    for (const Case& c : cases) {
        Entity& e = scene().CreateEntity(c.name);
        e.transform().SetPosition(c.position);
        if (c.capsule) {
            auto& capsule = e.Add<CapsuleCollider>();
            capsule.radius = 0.5f;
            capsule.height = 3.0f;
            // Lays the capsule along z, the axis its two cases are placed on. Upright, it would
            // reach only its radius of 0.5 towards the zone and "cap in" would miss.
            capsule.direction = 2;
        } else {
            e.Add<SphereCollider>().radius = 0.5f;
        }
        // Kinematic, so the shapes stay exactly where they were put. Several overlap one another,
        // "face in" and "face out" almost fully, and dynamic bodies would push each other apart.
        e.Add<Rigidbody>().isKinematic = true;
    }
    // The first step gives the enter and the second a single stay, hence one of each for a
    // touching shape.
    Steps(2);
    for (const Case& c : cases) {
        EXPECT_EQ(log.Count(std::string("TriggerEnter:") + c.name), c.touching ? 1 : 0) << c.name;
        EXPECT_EQ(log.Count(std::string("TriggerStay:") + c.name), c.touching ? 1 : 0) << c.name;
    }
}

// A body made of several colliders reports the child that entered, on both sides.
TEST_F(TriggerVolumes, ChildOfACompoundBodyIsTheOtherCollider) {
    Physics::SetGravity({0, 0, 0});
    Entity& zone = TriggerBox(scene(), "zone", {0, 0, 0}, {2, 2, 2});
    Recorder& zoneLog = zone.Add<Recorder>();
    Rigidbody& body = DynamicSphere("torso", {-2.2f, 0, 3}, 0.3f);
    Entity& arm = scene().CreateEntity("arm", &body.transform());
    // Puts the arm at (-1.2, 0, 0) in the world, its near side at -1.1 and the zone's face at -1.
    // The torso stays at z = 3, well clear of the zone, so only the arm can enter.
    arm.transform().SetLocalPosition({1.0f, 0, -3});
    arm.Add<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    Recorder& bodyLog = body.entity().Add<Recorder>();
    Steps(1);
    EXPECT_TRUE(zoneLog.events.empty());  // the arm's box is 0.1 m short of the zone
    body.SetVelocity({1.0f, 0, 0});
    Steps(10);  // 0.1 m in
    EXPECT_EQ(zoneLog.Count("TriggerEnter:arm"), 1);
    EXPECT_EQ(zoneLog.Count("TriggerEnter:torso"), 0);
    // The recorder sits on the torso although the arm did the touching: the body's entity hears
    // for its child colliders.
    EXPECT_EQ(bodyLog.Count("TriggerEnter:zone"), 1);
}

using CollisionContacts = PhysicsTest;

TEST_F(CollisionContacts, LandingGivesEnterWithImpactThenStayThenExitWhenLifted) {
    Entity& floor = Floor();
    Recorder& floorLog = floor.Add<Recorder>();
    Rigidbody& ball = DynamicSphere("ball", {0, 2.5f, 0}, 0.5f, 2.0f);
    Recorder& log = ball.entity().Add<Recorder>();
    // The ball falls 2 m, from 2.5 to its radius of 0.5, in about 0.64 s or 32 steps. The
    // remaining steps supply the stays.
    Steps(60);
    EXPECT_EQ(log.Count("CollisionEnter:floor"), 1);
    EXPECT_EQ(floorLog.Count("CollisionEnter:ball"), 1);
    EXPECT_GT(log.Count("CollisionStay:floor"), 10);
    // The expected speed is sqrt(2 g h), about 6.26 m/s. The contact must carry the speed from
    // before the solver stopped the ball, or this would be close to zero.
    EXPECT_NEAR(log.maxImpactSpeed, std::sqrt(2.0f * 9.81f * 2.0f), 0.3f);
    EXPECT_GE(log.points, 1);
    EXPECT_GT(log.lastNormal.y, 0.99f);   // from the floor towards the ball
    EXPECT_GT(log.lastImpulse.y, 0.0f);   // pushed up
    ball.SetVelocity({0, 8, 0});
    // At 8 m/s the ball is about 1.4 m up after 0.2 s and still rising, so it cannot have landed
    // again and added a second enter.
    Steps(10);
    EXPECT_EQ(log.Count("CollisionExit:floor"), 1);
    EXPECT_EQ(floorLog.Count("CollisionExit:ball"), 1);
}

TEST_F(CollisionContacts, ContactsOfAChildColliderReachTheBodyEntity) {
    Floor();
    Entity& root = scene().CreateEntity("root");
    root.transform().SetPosition({0, 2, 0});
    Rigidbody& rb = root.Add<Rigidbody>();
    Entity& foot = scene().CreateEntity("foot", &root.transform());
    foot.transform().SetLocalPosition({0, -0.5f, 0});
    foot.Add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    Recorder& rootLog = root.Add<Recorder>();
    Recorder& footLog = foot.Add<Recorder>();
    Steps(60);
    EXPECT_EQ(rootLog.Count("CollisionEnter:floor"), 1);
    EXPECT_EQ(footLog.Count("CollisionEnter:floor"), 1);
    // The root has no collider. The foot's centre is 0.5 below it and the foot's half height is
    // 0.25, which holds the root at 0.75.
    EXPECT_NEAR(rb.position().y, 0.75f, 0.03f);  // the child box rests on the floor
}

// Hears contacts through its base's hooks alone.
class InheritedRecorder : public Recorder {
    VL_COMPONENT_DERIVED(InheritedRecorder, Recorder)
};
// Settled at compile time from the component's type. If hooks inherited from a base were missed,
// contacts with such a listener would be skipped silently, so both answers are pinned here.
static_assert(DeclaresCollisionHooks<InheritedRecorder>());
static_assert(!DeclaresCollisionHooks<Rigidbody>());

TEST_F(CollisionContacts, ContactsNobodyHearsAreSkippedWithoutMissingAListener) {
    Floor();
    Rigidbody& quiet = DynamicSphere("quiet", {-3, 0.5f, 0});
    Rigidbody& heard = DynamicSphere("heard", {3, 0.5f, 0});
    Recorder& inherited = heard.entity().Add<InheritedRecorder>();
    Steps(5);
    EXPECT_EQ(inherited.Count("CollisionEnter:floor"), 1);
    // Five steps in contact are one enter and four stays.
    EXPECT_EQ(inherited.Count("CollisionStay:floor"), 4);
    // A listener joining a contact nobody heard so far meets it with an enter, then stays.
    Recorder& late = quiet.entity().Add<Recorder>();
    Steps(2);
    EXPECT_EQ(late.Count("CollisionEnter:floor"), 1);
    EXPECT_EQ(late.Count("CollisionStay:floor"), 1);
}

TEST_F(CollisionContacts, IgnoredLayersPassThrough) {
    Entity& floor = Floor();
    // The layer changes after the floor's collider was made, so the new layer has to reach the
    // collider already in the world. The same holds for the two balls.
    floor.SetLayer(8);
    Rigidbody& ghost = DynamicSphere("ghost", {0, 1, 0}, 0.5f);
    ghost.entity().SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    // The pair was set as (8, 9) and is read as (9, 8), because the order of the layers must not
    // matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(30);
    // In 0.6 s the ball falls about 1.8 m from a height of 1. A solid floor would have held it at
    // 0.5.
    EXPECT_LT(ghost.position().y, 0.0f);
    // Turning the pair back on stops the next one.
    Physics::IgnoreLayerCollision(8, 9, false);
    Rigidbody& solid = DynamicSphere("solid", {3, 1, 0}, 0.5f);
    solid.entity().SetLayer(9);
    Steps(60);
    EXPECT_NEAR(solid.position().y, 0.5f, 0.02f);
}

TEST_F(CollisionContacts, BouncinessCombines) {
    Entity& floor = Floor();
    floor.Get<BoxCollider>()->material.bounciness = 1.0f;
    Rigidbody& ball = DynamicSphere("ball", {0, 3, 0}, 0.25f);
    ball.entity().Get<SphereCollider>()->material.bounciness = 0.8f;
    Rigidbody& dull = DynamicSphere("dull", {3, 3, 0}, 0.25f);
    dull.entity().Get<SphereCollider>()->material.bounciness = 0.8f;
    // The floor and the other ball keep the default mode. A Minimum on one side must win over it,
    // giving min(1, 0.8) = 0.8 instead of the average 0.9.
    dull.entity().Get<SphereCollider>()->material.bounceCombine = PhysicMaterialCombine::Minimum;
    float ballTop = 0.0f;
    float dullTop = 0.0f;
    // The 2.75 m fall takes about 0.75 s or 38 steps. Tracking the height only from step 45 keeps
    // the starting height of 3 out of the maximum.
    Steps(45);  // both have hit the floor
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        ballTop = std::max(ballTop, ball.position().y);
        dullTop = std::max(dullTop, dull.position().y);
    }
    // Rebound height goes with the square of the bounciness: 0.25 + 2.75 * 0.81 is about 2.5 m
    // here and 0.25 + 2.75 * 0.64 about 2.0 m for the dull ball. The fixed bounds are loose; the
    // comparison of the two tells the modes apart.
    EXPECT_GT(ballTop, 1.5f);    // average 0.9
    EXPECT_GT(dullTop, 1.0f);    // minimum 0.8
    EXPECT_LT(dullTop, ballTop);
}

}  // namespace
}  // namespace vl::test
