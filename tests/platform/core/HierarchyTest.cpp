/*
 * Exercises the transform tree and the lookups that walk it. The first half composes local poses
 * into world poses, moves entities between parents and checks that refused moves change nothing.
 * The second half searches by component type, name, path and tag, where inactive entities are
 * skipped unless asked for. Vectors are compared with a tolerance through Near and rotations
 * through SameRotation, as both come out of rounded float arithmetic.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "../math/MathTestUtil.h"
#include "CoreTestUtil.h"

namespace vl {
namespace {

using test::kFrame;
using test::Recorder;

// A component without hooks for the lookups to find; the id tells which instance came back.
struct Marker : Component {
    VL_COMPONENT(Marker)
public:
    int id = 0;
};
// Adds nothing but the type relation: the macro names the base, so that a lookup for Marker also
// accepts this type.
struct SpecialMarker : Marker {
    VL_COMPONENT_DERIVED(SpecialMarker, Marker)
};

TEST(Transform, WorldPoseComposesThroughParents) {
    Engine engine;
    Entity& parent = engine.scene().CreateEntity("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    Entity& child = engine.scene().CreateEntity("c", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the 90
    // degree yaw turns it to (2, 0, 0), and the parent's position brings it to (12, 0, 0).
    EXPECT_TRUE(Near(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child.transform().forward(), Vector3::right()));
    EXPECT_TRUE(Near(child.transform().right(), Vector3::back()));
    EXPECT_TRUE(Near(child.transform().lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(parent.transform().InverseTransformPoint(child.transform().position()), {0, 0, 1}));
    // Directions take only the rotation and keep their length. TransformVector below also applies
    // the scale, giving 2 instead of 1, but neither adds the position.
    EXPECT_TRUE(Near(parent.transform().TransformDirection(Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(parent.transform().InverseTransformDirection(Vector3::right()), Vector3::forward()));
    EXPECT_TRUE(Near(parent.transform().TransformVector({0, 0, 1}), {2, 0, 0}));
    EXPECT_TRUE(Near(parent.transform().localToWorldMatrix().MultiplyPoint({0, 0, 1}), {12, 0, 0}));

    child.transform().SetPosition({10, 5, 0});
    // Setting a world position solves for the local one: the offset from the parent is (0, 5, 0),
    // the yaw leaves it alone, and the scale of 2 halves it to 2.5.
    EXPECT_TRUE(Near(child.transform().localPosition(), {0, 2.5f, 0}));
    child.transform().SetRotation(Quaternion::identity());
    // To face along the world axes, the child has to cancel its parent's yaw of 90 degrees.
    EXPECT_TRUE(SameRotation(child.transform().localRotation(), Quaternion::Euler(0, -90, 0)));
}

TEST(Transform, TranslateRotateAndLookAt) {
    Engine engine;
    // One transform is carried through the whole test, so each expected value builds on the calls
    // before it.
    Transform& t = engine.scene().CreateEntity("t").transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Translate({0, 0, 2});  // own forward is world right
    EXPECT_TRUE(Near(t.position(), {2, 0, 0}));
    t.Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(t.position(), {2, 0, 1}));
    // Adds to the present yaw of 90 degrees, making 180, so forward points back.
    t.Rotate({0, 90, 0});
    EXPECT_TRUE(Near(t.forward(), Vector3::back()));
    t.Rotate(Vector3::right(), 90.0f, Space::World);  // about world x: back turns up
    EXPECT_TRUE(Near(t.forward(), Vector3::up()));
    t.SetRotation(Quaternion::identity());
    t.SetPosition({1, 0, 0});
    t.RotateAround(Vector3::zero(), Vector3::up(), 90.0f);
    // The pivot is the origin, so the position swings from +x to -z while the object itself turns
    // by the same 90 degrees.
    EXPECT_TRUE(Near(t.position(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.forward(), Vector3::right()));
    // The target is straight above the position (0, 0, -1), so the view direction is parallel to
    // world up, where an up vector gives no help in choosing the roll. Forward must still come out
    // right.
    t.LookAt({0, 5, -1});
    EXPECT_TRUE(Near(t.forward(), Vector3::up()));
    t.SetLocalEulerAngles({-30, 400, 0});
    // Angles read back lie within one full turn: -30 becomes 330 and 400 becomes 40.
    EXPECT_NEAR(t.localEulerAngles().x, 330.0f, 1e-2f);
    EXPECT_NEAR(t.localEulerAngles().y, 40.0f, 1e-2f);
}

TEST(Transform, ChangeStampFollowsAncestors) {
    Engine engine;
    Entity& parent = engine.scene().CreateEntity("p");
    Entity& child = engine.scene().CreateEntity("c", &parent.transform());
    const auto before = child.transform().changeStamp();
    parent.transform().SetPosition({1, 0, 0});
    // The child itself was not touched. Code that caches something derived from a world pose can
    // compare this one stamp instead of checking each ancestor.
    EXPECT_GT(child.transform().changeStamp(), before);
}

TEST(Transform, SetParentKeepsOrResetsWorldPose) {
    Engine engine;
    Entity& parent = engine.scene().CreateEntity("p");
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Entity& a = engine.scene().CreateEntity("a");
    a.transform().SetPosition({1, 2, 3});
    Entity& b = engine.scene().CreateEntity("b");
    b.transform().SetPosition({1, 2, 3});

    // With true the world pose is kept and the local one recomputed. With false, further down, the
    // local values stay and the object jumps: (1, 2, 3) turns to (3, 2, -1) and lands at (8, 2,
    // -1).
    ASSERT_TRUE(a.transform().SetParent(&parent.transform(), true));
    EXPECT_TRUE(Near(a.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(SameRotation(a.transform().rotation(), Quaternion::identity()));

    ASSERT_TRUE(b.transform().SetParent(&parent.transform(), false));
    EXPECT_TRUE(Near(b.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(b.transform().position(), Vector3{5, 0, 0} + Quaternion::Euler(0, 90, 0) * Vector3{1, 2, 3}));

    EXPECT_EQ(parent.transform().childCount(), 2);
    // Both entities left the list of roots when they gained a parent, and unparenting puts one
    // back.
    EXPECT_EQ(engine.scene().roots().size(), 1u);
    ASSERT_TRUE(a.transform().SetParent(nullptr, true));
    EXPECT_TRUE(Near(a.transform().position(), {1, 2, 3}));
    EXPECT_EQ(engine.scene().roots().size(), 2u);
}

TEST(Transform, ParentCycleIsRefusedWithLogLine) {
    Engine engine;
    Entity& a = engine.scene().CreateEntity("a");
    Entity& b = engine.scene().CreateEntity("b", &a.transform());
    Entity& c = engine.scene().CreateEntity("c", &b.transform());
    LogCapture capture;
    // The new parent is a grandchild of the entity, so the check has to follow the whole chain
    // upwards, not just compare direct parents.
    EXPECT_FALSE(a.transform().SetParent(&c.transform()));
    EXPECT_FALSE(a.transform().SetParent(&a.transform()));
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.ContainsSubstring("'a'"));
    // A refused move must leave both ends of the link as they were, or walking the tree could loop
    // forever.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().parent(), &b.transform());
    EXPECT_EQ(a.transform().childCount(), 1);

    Entity& gone = engine.scene().CreateEntity("gone");
    engine.scene().DestroyNow(gone);
    EXPECT_FALSE(c.transform().SetParent(&gone.transform()));  // its memory lives until the frame ends
    EXPECT_EQ(c.transform().parent(), &b.transform());
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST(Transform, ReparentingUnderInactiveParentDeactivates) {
    std::vector<std::string> log;
    Engine engine;
    Entity& hidden = engine.scene().CreateEntity("hidden");
    hidden.SetActive(false);
    Entity& e = engine.scene().CreateEntity("e");
    e.Add<Recorder>("e", &log);
    // Active state is inherited, so the move alone has to run the disable hook although nobody
    // called SetActive on this entity.
    e.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(e.activeInHierarchy());
    EXPECT_EQ(log.back(), "e:Disable");
}

TEST(Find, OnSelfParentsAndChildren) {
    Engine engine;
    Entity& root = engine.scene().CreateEntity("root");
    Entity& mid = engine.scene().CreateEntity("mid", &root.transform());
    Entity& leaf = engine.scene().CreateEntity("leaf", &mid.transform());
    root.Add<Marker>().id = 1;
    leaf.Add<Marker>().id = 3;

    EXPECT_EQ(root.Get<Marker>()->id, 1);
    EXPECT_EQ(mid.Get<Marker>(), nullptr);
    // The search begins at the entity itself and climbs; this one has no marker, so it finds the
    // root's.
    EXPECT_EQ(mid.GetInParent<Marker>()->id, 1);
    EXPECT_EQ(leaf.GetInParent<Marker>()->id, 3);  // self first
    EXPECT_EQ(mid.GetInChildren<Marker>()->id, 3);
    EXPECT_EQ(root.GetInChildren<Marker>()->id, 1);

    leaf.SetActive(false);
    EXPECT_EQ(mid.GetInChildren<Marker>(), nullptr);
    ASSERT_NE(mid.GetInChildren<Marker>(true), nullptr);
    EXPECT_EQ(mid.GetInChildren<Marker>(true)->id, 3);
    std::vector<Marker*> all;
    root.GetAllInChildren<Marker>(all);
    // Only the root's own marker counts here, because the leaf is still inactive.
    EXPECT_EQ(all.size(), 1u);
    all.clear();
    root.GetAllInChildren<Marker>(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST(Find, DerivedTypeAnswersForItsBase) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("e");
    e.Add<SpecialMarker>().id = 7;
    ASSERT_NE(e.Get<Marker>(), nullptr);
    EXPECT_EQ(e.Get<Marker>()->id, 7);
    // The name lookup finds the component under its most derived name and yields the same object
    // as the lookup by base type.
    EXPECT_EQ(e.GetByTypeName("SpecialMarker"), e.Get<Marker>());
    EXPECT_TRUE(SpecialMarker::StaticType().IsA(Marker::StaticType()));
}

TEST(Find, SceneByTypeNamePathAndTag) {
    Engine engine;
    Scene& scene = engine.scene();
    Entity& player = scene.CreateEntity("Player");
    Entity& camera = scene.CreateEntity("Camera", &player.transform());
    Entity& other = scene.CreateEntity("Camera");
    camera.SetTag("MainCamera");
    other.SetTag("MainCamera");
    other.Add<Marker>().id = 2;

    EXPECT_EQ(Scene::Find("Player"), &player);
    // A slash descends from parent to child, so this names the nested camera and cannot match the
    // root entity of the same name.
    EXPECT_EQ(Scene::Find("Player/Camera"), &camera);
    // A bare name is not limited to roots: the nested camera wins over the root one by creation
    // order.
    EXPECT_EQ(Scene::Find("Camera"), &camera);  // first created wins
    EXPECT_EQ(Scene::Find("Player/Nope"), nullptr);
    EXPECT_EQ(Scene::Find("Nobody"), nullptr);
    EXPECT_EQ(Scene::FindWithTag("MainCamera"), &camera);
    std::vector<Entity*> tagged;
    Scene::FindAllWithTag("MainCamera", tagged);
    EXPECT_EQ(tagged.size(), 2u);
    EXPECT_EQ(Scene::Find<Marker>()->id, 2);

    other.SetActive(false);
    camera.SetActive(false);
    EXPECT_EQ(Scene::Find("Camera"), nullptr);
    EXPECT_EQ(scene.FindEntity("Camera", true), &camera);
    EXPECT_EQ(Scene::FindWithTag("MainCamera"), nullptr);
    EXPECT_EQ(Scene::Find<Marker>(), nullptr);
    EXPECT_EQ(Scene::Find<Marker>(true)->id, 2);

    scene.DestroyNow(other);
    // Even a search that includes inactive objects must pass over a destroyed one, whose memory is
    // still there at this point.
    EXPECT_EQ(Scene::Find<Marker>(true), nullptr);
    EXPECT_EQ(scene.FindEntity("Camera", true), &camera);
}

TEST(Find, LayerOutsideRangeIsRefused) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("e");
    e.SetLayer(8);
    LogCapture capture;
    e.SetLayer(32);
    e.SetLayer(-1);
    // Refused values are not clamped; the last accepted layer stays, and each attempt logs one
    // line.
    EXPECT_EQ(e.layer(), 8);
    EXPECT_EQ(capture.Lines().size(), 2u);
}

}  // namespace
}  // namespace vl
