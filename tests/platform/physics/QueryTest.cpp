#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsFixture.h"

namespace vl::test {
namespace {

class Queries : public PhysicsTest {
protected:
    Queries() {
        Layers::SetName(8, "Enemy");
        Layers::SetName(9, "Wall");
        near_ = &StaticBox("near", {0, 0, 5}, {2, 2, 1});  // faces at z = 4.5 and 5.5
        far_ = &StaticBox("far", {0, 0, 10}, {2, 2, 1});
        far_->SetLayer(9);
        Entity& zone = StaticBox("zone", {0, 0, 2}, {2, 2, 1});
        zone.Get<BoxCollider>()->isTrigger = true;
        zone_ = &zone;
    }
    Entity* near_ = nullptr;
    Entity* far_ = nullptr;
    Entity* zone_ = nullptr;
};

TEST_F(Queries, RaycastReportsTheFirstSolidSurface) {
    Hit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &near_->transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(Queries, DistancesAreInMetresWhateverTheDirectionsLength) {
    // Unit directions skip the division, every other length goes through it: both report metres.
    const Vector3 slanted = Vector3{0.1f, 0.05f, 1.0f}.normalized();
    for (const Vector3& direction : {Vector3{0, 0, 1}, Vector3{0, 0, 7}, Vector3{0, 0, 0.001f}, slanted,
                                     slanted * 3.0f}) {
        Hit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, direction, hit)) << direction.z;
        EXPECT_NEAR(hit.distance, 4.5f / direction.normalized().z, 1e-3f);
        EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-6f);
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, direction, 4.4f));  // the limit is metres too
    }
}

TEST_F(Queries, MasksAndTriggerPolicySelectWhatIsHit) {
    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {LayerMask::Everything(), QueryTriggers::Ignore, "near"},
        {LayerMask::Everything(), QueryTriggers::Collide, "zone"},
        {LayerMask::GetMask({"Wall"}), QueryTriggers::Ignore, "far"},
        {~LayerMask::GetMask({"Wall"}), QueryTriggers::Ignore, "near"},
        {LayerMask::GetMask({"Enemy"}), QueryTriggers::Collide, nullptr},
        {LayerMask::Nothing(), QueryTriggers::Collide, nullptr},
    };
    for (const Case& c : cases) {
        Hit hit;
        const bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.triggers);
        if (c.expected == nullptr) {
            EXPECT_FALSE(got) << c.mask.value;
        } else {
            ASSERT_TRUE(got) << c.expected;
            EXPECT_EQ(hit.collider->name(), c.expected);
        }
    }
}

TEST_F(Queries, RaycastAllListsEveryColliderOnceNearestFirst) {
    std::vector<Hit> hits;
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 100.0f, LayerMask::Everything(), QueryTriggers::Collide), 3);
    EXPECT_EQ(hits[0].collider->name(), "zone");
    EXPECT_EQ(hits[1].collider->name(), "near");
    EXPECT_EQ(hits[2].collider->name(), "far");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);  // triggers ignored by default
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::GetMask({"Wall"})).size(), 1u);
}

// The all-hits ray answers boxes, spheres and capsules itself; it meets each where the first-hit ray
// does, whether the shape is scenery, a body's only collider or one of several, turned or not.
TEST(RaycastAllShapes, EachPrimitiveIsMetWhereTheFirstHitRayMeetsIt) {
    Engine engine;
    Physics::ResetSettings();
    Scene& scene = engine.scene();
    struct Case {
        const char* name;
        Vector3 at;
        Vector3 euler;
        bool body;
    };
    const Case cases[] = {
        {"box", {0.3f, 0.2f, 6.0f}, {0.0f, 0.0f, 0.0f}, false},
        {"turned box", {-0.2f, 0.1f, 6.0f}, {20.0f, 35.0f, 10.0f}, false},
        {"sphere", {0.25f, -0.1f, 6.0f}, {}, true},
        {"standing capsule", {0.3f, 0.0f, 6.0f}, {}, true},
        {"lying capsule", {0.0f, 0.2f, 6.0f}, {0.0f, 60.0f, 90.0f}, true},
        // Past the side's span the ray meets an end: the top, the bottom, or straight down the axis.
        {"capsule met on its top", {0.1f, -0.75f, 6.0f}, {}, true},
        {"capsule met on its bottom", {0.0f, 0.6f, 6.0f}, {}, true},
        {"capsule along the ray", {0.15f, 0.1f, 6.0f}, {90.0f, 0.0f, 0.0f}, false},
        {"tilted capsule met on its end", {0.0f, -0.75f, 6.0f}, {30.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        Entity& e = scene.CreateEntity(c.name);
        e.transform().SetPosition(c.at);
        e.transform().SetEulerAngles(c.euler);
        const std::string_view name = c.name;
        if (name.find("box") != std::string_view::npos) e.Add<BoxCollider>().size = {1.0f, 0.8f, 0.6f};
        else if (name == "sphere") e.Add<SphereCollider>().radius = 0.4f;
        else {
            CapsuleCollider& capsule = e.Add<CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 1.8f;
        }
        if (c.body) {
            e.Add<Rigidbody>().isKinematic = true;
            // A second collider makes the body a compound; the ray meets its first one.
            Entity& behind = scene.CreateEntity("behind", &e.transform());
            behind.transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
            behind.Add<SphereCollider>().radius = 0.3f;
        }
        Physics::SyncTransforms();
        Hit first;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, first)) << c.name;
        std::vector<Hit> all;
        ASSERT_GE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, all), 1) << c.name;
        EXPECT_EQ(all[0].collider, first.collider) << c.name;
        EXPECT_NEAR(all[0].distance, first.distance, 2e-3f) << c.name;
        EXPECT_NEAR((all[0].point - first.point).magnitude(), 0.0f, 2e-3f) << c.name;
        EXPECT_GT(Vector3::Dot(all[0].normal, first.normal), 0.995f) << c.name;  // the cast estimates normals
        EXPECT_NEAR(all[0].normal.magnitude(), 1.0f, 1e-5f) << c.name;
        scene.DestroyNow(e);
    }
    // Where the ray only grazes a shape the cast's estimate drifts by centimetres; this ray is exact.
    Entity& grazed = scene.CreateEntity("grazed");
    grazed.transform().SetPosition({0.38f, 0.0f, 6.0f});
    CapsuleCollider& side = grazed.Add<CapsuleCollider>();
    side.radius = 0.4f;
    side.height = 1.8f;
    Physics::SyncTransforms();
    const std::vector<Hit> graze = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(graze.size(), 1u);
    EXPECT_NEAR(graze[0].distance, 6.0f - std::sqrt(0.4f * 0.4f - 0.38f * 0.38f), 1e-4f);
    EXPECT_NEAR(graze[0].normal.x, -0.95f, 1e-4f);
    scene.DestroyNow(grazed);
    // A ray that starts inside a shape does not count it, as the first-hit ray does not.
    Entity& around = scene.CreateEntity("around");
    around.Add<SphereCollider>().radius = 2.0f;
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 0u);
}

TEST_F(Queries, LinecastIsBlockedByATaggedWall) {
    far_->SetTag("Wall");
    Hit hit;
    ASSERT_TRUE(Physics::Linecast({0, 0, 7}, {0, 0, 12}, hit));
    EXPECT_TRUE(hit.transform->entity().CompareTag("Wall"));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 0, 6}, {0, 0, 9}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 7}, {0, 0, 7}));
}

TEST_F(Queries, OverlapSphereFindsTouchingCollidersInIdOrder) {
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f, found), 1);  // reaches near (4.5), not the trigger (2.5)
    EXPECT_EQ(found[0]->name(), "near");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f, found, LayerMask::Everything(), QueryTriggers::Collide), 2);
    EXPECT_EQ(found[0]->name(), "near");  // created before the trigger
    EXPECT_EQ(found[1]->name(), "zone");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.1f, found), 1);  // inside counts
    EXPECT_EQ(Physics::OverlapSphere({0, 5, 0}, 1.0f, found), 0);
}

TEST_F(Queries, SphereCastStopsWhereTheSphereTouches) {
    Hit hit;
    ASSERT_TRUE(Physics::SphereCast({1.4f, 0, 0}, 0.5f, {0, 0, 1}, hit));  // the ray alone would miss
    EXPECT_FALSE(Physics::Raycast({1.4f, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_NEAR(hit.distance, 4.2f, 0.05f);  // touches the box edge at x = 1
}

TEST_F(Queries, QueriesSeeTransformsMovedSinceTheLastStep) {
    Steps(1);
    near_->transform().SetPosition({0, 0, 3});
    Hit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    near_->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "far");
    // A body spawned this frame is hit before any step.
    Rigidbody& ball = DynamicSphere("ball", {0, 0, 7}, 0.5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, &ball);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(Queries, CompoundChildIsReportedAsItself) {
    Entity& root = scene().CreateEntity("enemy");
    root.transform().SetPosition({5, 0, 0});
    Rigidbody& rb = root.Add<Rigidbody>();
    rb.isKinematic = true;
    root.Add<CapsuleCollider>();
    Entity& head = scene().CreateEntity("head", &root.transform());
    head.transform().SetLocalPosition({0, 1.3f, 0});
    head.Add<SphereCollider>().radius = 0.25f;
    Hit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.3f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "head");
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "enemy");
}

// Rays that only touch a box's surface (along a face, an edge, through a corner) hit it, and ones a
// millimetre outside do not, whether the box is scenery, a trigger or a body, and whether the world
// has stepped yet: the broadphase must not cull a box whose bounds the ray merely touches.
TEST_F(PhysicsTest, RaysTouchingABoxSurfaceHitIt) {
    StaticBox("scenery", {0, 0, 0}, {2, 2, 2});
    Entity& zone = StaticBox("zone", {10, 0, 0}, {2, 2, 2});
    zone.Get<BoxCollider>()->isTrigger = true;
    Rigidbody& crate = DynamicBox("crate", {20, 0, 0}, {2, 2, 2});
    crate.useGravity = false;
    struct Case {
        Vector3 origin;  // relative to the box centre
        Vector3 direction;
        float distance;  // < 0: no hit
    };
    const Case cases[] = {
        {{0, 5, 0}, {0, -1, 0}, 4.0f},              // through the middle
        {{1, 5, 0}, {0, -1, 0}, 4.0f},              // along the +x face
        {{-1, 5, 0.5f}, {0, -1, 0}, 4.0f},          // along the -x face
        {{0.3f, 5, -1}, {0, -1, 0}, 4.0f},          // along the -z face
        {{1, 5, 1}, {0, -1, 0}, 4.0f},              // along a vertical edge
        {{-1, 5, -1}, {0, -1, 0}, 4.0f},
        {{3, 3, 3}, {-1, -1, -1}, 3.4641f},         // onto a corner
        {{1.03f, 5, 0}, {0, -1, 0}, -1.0f},         // clear of a face
        {{1.03f, 5, 1.03f}, {0, -1, 0}, -1.0f},     // clear of an edge
    };
    const struct {
        Vector3 centre;
        QueryTriggers triggers;
        const char* name;
    } boxes[] = {{{0, 0, 0}, QueryTriggers::Ignore, "scenery"},
                 {{10, 0, 0}, QueryTriggers::Collide, "zone"},
                 {{20, 0, 0}, QueryTriggers::Ignore, "crate"}};
    for (int stepped = 0; stepped < 2; ++stepped) {
        for (const auto& box : boxes) {
            for (const Case& c : cases) {
                Hit hit;
                const bool got = Physics::Raycast(box.centre + c.origin, c.direction, hit, 10.0f,
                                                  LayerMask::Everything(), box.triggers);
                SCOPED_TRACE(::testing::Message() << box.name << " stepped " << stepped << " origin (" << c.origin.x
                                                  << ", " << c.origin.y << ", " << c.origin.z << ")");
                if (c.distance < 0.0f) {
                    EXPECT_FALSE(got);
                    continue;
                }
                EXPECT_TRUE(got);
                if (!got) continue;
                EXPECT_EQ(hit.collider->name(), box.name);
                EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
            }
        }
        Steps(1);
    }
}

using BadQueries = Queries;

TEST_F(BadQueries, BadRaysReturnNoHitWithOneLogLine) {
    LogCapture log;
    Hit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, NAN}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, INFINITY, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, hit));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, NAN}, 1.0f).size(), 0u);
    EXPECT_EQ(log.Lines().size(), 5u);
    // Non-normalised direction: normalised, the distance stays metres.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(BadQueries, CastsStartingInsideAColliderIgnoreIt) {
    Hit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "far");
    ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.2f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "far");
}

}  // namespace
}  // namespace vl::test
