/*
 * Places cubes side by side and checks which of their face decorations disappear where two of them
 * touch. The neighbour tests put their cubes down with Cube, call DressAll once everything stands,
 * and compare the six-letter text from Faces. One test loads a registered scene instead and
 * expects the faces to be dressed by the load. The last ones follow the extra decoration, which
 * appears and takes its place on the first tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BuildingCubes.h"
#include "flow/BlueDecoration.h"
#include "flow/EasyCubePrefab.h"
#include "flow/FlowFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"

namespace vl::testing {
namespace {

// Two cubes whose centres are this far apart along one axis share a face.
constexpr float kSize = 3.0f;  // m, the cubes' edge

// The order must match the array in FaceList and gives the letter positions in Faces. kFaces is
// the count and not a face.
enum Face { kTop, kBottom, kLeft, kRight, kFront, kBack, kFaces };

// Returns the cube's own list by reference, so it is valid only as long as the cube. Passing
// kFaces would read past the array.
const std::vector<Ref<Entity>>& FaceList(const EasyCubePrefab& c, Face f) {
    const std::vector<Ref<Entity>>* lists[] = {&c.Top, &c.Bottom, &c.Left, &c.Right, &c.Front, &c.Back};
    return *lists[f];
}

// "T" when every decoration of the face shows, "-" when none does, "?" for a mixture.
std::string Faces(const EasyCubePrefab& c) {
    // One letter per face in the order of the enum: "-TT-T-" means that top, right and back are
    // bare.
    std::string out;
    for (int f = 0; f < kFaces; ++f) {
        int shown = 0;
        const auto& list = FaceList(c, static_cast<Face>(f));
        // A reference that is empty or no longer resolves counts as hidden.
        for (const Ref<Entity>& d : list) shown += d && d->activeSelf() ? 1 : 0;
        // The full count is compared first, so a face with no decorations at all reads 'T' and not
        // '-'.
        out += shown == static_cast<int>(list.size()) ? 'T' : shown == 0 ? '-' : '?';
    }
    return out;
}

class BuildingBlocks : public EngineTest {
protected:
    BuildingBlocks() { content::RegisterBuildingCubes(engine); }

    // The scale is set right after spawning, before a frame has run, so the first tick already
    // sees the full-size cube. The yaw is in degrees.
    EasyCubePrefab& Cube(const Vector3& at, const char* kind = content::kBuildingCubeTemplate,
                         float yaw = 0.0f) {
        Entity* e = Spawn(kind, at, Quaternion::Euler(0.0f, yaw, 0.0f));
        e->transform().SetLocalScale({kSize, kSize, kSize});
        return *e->Get<EasyCubePrefab>();
    }
    // The frame comes first so that the cubes have had their first tick before they are dressed.
    // The result must be above zero even in tests where no face is hidden, so a call that found
    // nothing to dress fails.
    void DressAll() {
        Run(1);
        EXPECT_GT(content::DressBuildingCubes(engine.scene()), 0);
    }
};

//                               T B L R F B(ack)
TEST_F(BuildingBlocks, FacesTouchingACubeOfTheSameKindLoseTheirDecoration) {
    // Hiding works both ways: a loses its top, right and back, and each neighbour loses the one
    // face turned towards a.
    EasyCubePrefab& a = Cube({0.0f, 0.0f, 0.0f});
    EasyCubePrefab& right = Cube({kSize, 0.0f, 0.0f});
    EasyCubePrefab& above = Cube({0.0f, kSize, 0.0f});
    EasyCubePrefab& behind = Cube({0.0f, 0.0f, -kSize});
    EasyCubePrefab& alone = Cube({20.0f, 0.0f, 0.0f});
    DressAll();
    EXPECT_EQ(Faces(a), "-TT-T-");
    EXPECT_EQ(Faces(right), "TT-TTT");
    EXPECT_EQ(Faces(above), "T-TTTT");
    EXPECT_EQ(Faces(behind), "TTTT-T");
    EXPECT_EQ(Faces(alone), "TTTTTT");  // its own body is no neighbour
}

TEST_F(BuildingBlocks, AScenesCubesAreDressedOnceItIsBuilt) {
    engine.sceneRegistry().Register("Cubes", 60, [](Scene&) {
        for (float x : {0.0f, kSize})
            Spawn(content::kBuildingCubeTemplate, {x, 0.0f, 0.0f})
                ->transform()
                .SetLocalScale({kSize, kSize, kSize});
    });
    // Neither Run nor DressAll follows, so the faces read below were dressed during the load.
    ASSERT_TRUE(engine.LoadNow("Cubes"));
    std::vector<EasyCubePrefab*> cubes;
    engine.scene().FindComponents(cubes);
    ASSERT_EQ(cubes.size(), 2u);
    // The first cube lacks its right face and the second its left. The text also relies on the
    // cubes being found in the order they were spawned.
    EXPECT_EQ(Faces(*cubes[0]) + Faces(*cubes[1]), "TTT-TTTT-TTT");
}

TEST_F(BuildingBlocks, NeighboursOfAnotherKindOrWithoutTheCubeHideNothing) {
    EasyCubePrefab& a = Cube({0.0f, 0.0f, 0.0f});
    EasyCubePrefab& blue = Cube({kSize, 0.0f, 0.0f}, content::kBlueBuildingCubeTemplate);
    // A wall with the cube's tag on its own and on its parent, but no cube component.
    Entity& holder = engine.scene().CreateEntity("Holder");
    holder.SetTag(a.entity().tag());
    Entity& wall = engine.scene().CreateEntity("Wall", &holder.transform());
    wall.transform().SetPosition({0.0f, kSize, 0.0f});
    wall.transform().SetLocalScale({kSize, kSize, kSize});
    // The collider fills the place right above a, so a probe upwards has something to hit; a hit
    // alone must not hide the top.
    wall.Add<BoxCollider>();
    DressAll();
    EXPECT_EQ(Faces(a), "TTTTTT");
    EXPECT_EQ(Faces(blue), "TTTTTT");
}

TEST_F(BuildingBlocks, ProbesFollowTheCubesOwnAxes) {
    // Turned a quarter round, the cube's back faces the neighbour on its world left.
    EasyCubePrefab& turned = Cube({0.0f, 0.0f, 0.0f}, content::kBuildingCubeTemplate, 90.0f);
    // Forward along +x puts the back towards -x, where the neighbour goes. Probes along the world
    // axes would bare the left face and give "TT-TTT".
    ASSERT_NEAR(turned.transform().forward().x, 1.0f, 1e-4f);
    Cube({-kSize, 0.0f, 0.0f});
    DressAll();
    EXPECT_EQ(Faces(turned), "TTTTT-");
}

TEST_F(BuildingBlocks, AddDecorationShowsEveryFaceAgainAndTheExtraShowsOnTheFirstTick) {
    EasyCubePrefab& a = Cube({0.0f, 0.0f, 0.0f});
    Cube({0.0f, kSize, 0.0f});
    ASSERT_TRUE(a.BlueDecoration);
    EXPECT_FALSE(a.BlueDecoration->activeSelf());
    DressAll();
    EXPECT_TRUE(a.BlueDecoration->activeSelf());
    ASSERT_EQ(Faces(a), "-TTTTT");
    // The neighbour above is still there, so the top comes back because of this call and not
    // because the surroundings changed.
    a.AddDecoration();
    EXPECT_EQ(Faces(a), "TTTTTT");
}

TEST_F(BuildingBlocks, TheExtraDecorationStandsMidwayOrOnItsFirstPoint) {
    EasyCubePrefab& plain = Cube({0.0f, 0.0f, 0.0f});
    EasyCubePrefab& blue = Cube({10.0f, 0.0f, 0.0f}, content::kBlueBuildingCubeTemplate);
    Run(1);
    for (EasyCubePrefab* cube : {&plain, &blue}) {
        const BlueDecoration& d = *cube->BlueDecoration->Get<BlueDecoration>();
        const Vector3 a = d.refpoint1->transform().position();
        const Vector3 b = d.refpoint2->transform().position();
        const Vector3 expected = d.IsBlueCube ? a : (a + b) * 0.5f;
        EXPECT_LT(Vector3::Distance(d.transform().position(), expected), 1e-4f);
        // Without this distance the midpoint and the first point could coincide, and the check
        // above would pass under either rule.
        EXPECT_GT(Vector3::Distance(a, b), 0.5f);  // the two rules give different places
    }
}

TEST_F(BuildingBlocks, AMissingReferencePointLeavesTheDecorationInPlaceWithOneWarning) {
    Entity& e = engine.scene().CreateEntity("Sign");
    e.transform().SetPosition({1.0f, 2.0f, 3.0f});
    BlueDecoration& d = e.Add<BlueDecoration>();
    // Only the first point is set; the second stays empty, so no midpoint can be computed.
    d.refpoint1 = engine.scene().CreateEntity("Only");
    LogCapture log;
    Run(1);
    EXPECT_EQ(e.transform().position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace vl::testing
