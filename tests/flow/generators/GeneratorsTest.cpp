/*
 * Runs three generators on tiny templates and checks how many pieces they build, where these stand
 * and what is logged. LevelGenerator scatters pieces in a box, LevelGeneratorMenu steps from each
 * piece to the next, and LevelGeneratorNew joins each piece to the exit of the one before. A test
 * makes a generator, fills in its fields and then runs one frame, in which the building happens,
 * so settings made later would come too late. The random draws come from the shared Random, which
 * the repeat test seeds before that frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "flow/FlowFixture.h"
#include "flow/LevelGenerator.h"
#include "flow/LevelGeneratorMenu.h"
#include "flow/LevelGeneratorNew.h"
#include "flow/LevelPrefab.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/math/MathTestUtil.h"

namespace vl::testing {
namespace {

constexpr float kPieceLength = 10.0f;  // m from a track piece's start to its exit

class Generators : public EngineTest {
protected:
    Generators() {
        // These templates are empty and carry no LevelPrefab, so the track generator cannot use
        // them as pieces.
        for (const char* name : {"Rock", "Tree"}) engine.templates().Register(name, [](Entity&) {});
        // Track pieces: one runs straight on, one turns a quarter right at its end.
        for (float turn : {0.0f, 90.0f}) {
            // The turn is captured by value because the template is built long after this loop
            // variable is gone.
            engine.templates().Register(turn == 0.0f ? "Straight" : "Bend", [turn](Entity& root) {
                Entity& end = root.scene().CreateEntity("End", &root.transform());
                // The exit lies ten metres ahead in the piece's own space. Its rotation is what
                // turns the pieces that follow a Bend.
                end.transform().SetLocalPosition({0.0f, 0.0f, kPieceLength});
                end.transform().SetLocalEulerAngles({0.0f, turn, 0.0f});
                root.Add<LevelPrefab>().End = end;
            });
        }
        // Has the LevelPrefab component but leaves End unset: a valid piece that leads nowhere.
        engine.templates().Register("Marker", [](Entity& root) { root.Add<LevelPrefab>(); });
    }

    template <class G>
    G& Make() {
        // The generator stands away from the origin, so mixing up local and world positions shows
        // in the results.
        Entity& e = engine.scene().CreateEntity("Generator");
        e.transform().SetPosition({5.0f, 1.0f, -3.0f});
        return e.Add<G>();
    }
    // Copies the child pointers in order, which gives the tests indexing and back().
    static std::vector<Transform*> Pieces(const Transform& under) {
        std::vector<Transform*> out;
        for (Transform* t : under.children()) out.push_back(t);
        return out;
    }
};

// Every template name and local pose of the pieces under `holder`, as raw bytes.
std::string Layout(const Transform& holder) {
    // Comparing bytes is stricter than comparing floats: even 0 and -0 differ. Each piece adds its
    // name, a '|' and 28 bytes of pose.
    std::string bytes;
    for (const Transform* t : holder.children()) {
        bytes += t->entity().templateName() + '|';
        const Vector3 p = t->localPosition();
        const Quaternion q = t->localRotation();
        // Gathers the seven floats in one array, so the copied bytes are contiguous and hold no
        // padding.
        const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        bytes.append(reinterpret_cast<const char*>(values), sizeof values);
    }
    return bytes;
}

TEST_F(Generators, ScatteredPiecesLieInsideTheBoxOfTheirParent) {
    Entity& holder = engine.scene().CreateEntity("Holder");
    // The offset and the scale make the spaces distinct: a piece placed in world units around the
    // origin would have a local x near -50, far outside the box.
    holder.transform().SetPosition({100.0f, 0.0f, 0.0f});
    holder.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    LevelGenerator& g = Make<LevelGenerator>();
    g.Levelprefabs = {"Rock", "Tree"};
    g.parent = holder;
    g.count = 200.0f;
    // These are half sizes: x runs from -4 to 4.
    g.x = 4.0f, g.y = 0.5f, g.z = 9.0f;
    Run(1);
    const auto pieces = Pieces(holder.transform());
    ASSERT_EQ(pieces.size(), 200u);
    int rocks = 0;
    for (const Transform* t : pieces) {
        const Vector3 p = t->localPosition();
        EXPECT_TRUE(std::abs(p.x) <= 4.0f && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 9.0f) << p;
        rocks += t->entity().templateName() == "Rock" ? 1 : 0;
    }
    // With even odds, 200 draws give about 100 rocks with a spread of about 7, so limits 40 away
    // do not fail by chance.
    EXPECT_GT(rocks, 60);  // both templates come up
    EXPECT_LT(rocks, 140);
}

// The number of pieces is that of a loop from 0 while i < count: 2.5 lets 0, 1 and 2 through and
// gives three, and 0.1 gives one. A comparison with NaN is false, so it gives none.
TEST_F(Generators, TheCountIsALoopBoundNotARoundedNumber) {
    const struct {
        float count;
        std::size_t pieces;
    } cases[] = {{0.0f, 0}, {-3.0f, 0}, {0.1f, 1},
                 {2.5f, 3}, {3.0f, 3},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        // Earlier generators stay in the scene, so each case counts under a holder of its own.
        Entity& holder = engine.scene().CreateEntity("Holder");
        LevelGenerator& g = Make<LevelGenerator>();
        g.Levelprefabs = {"Rock"};
        g.parent = holder;
        g.count = c.count;
        Run(1);
        EXPECT_EQ(holder.transform().childCount(), static_cast<int>(c.pieces)) << c.count;
    }
}

TEST_F(Generators, TheMenuTrackStepsAWholeNumberOfUnitsFromEachPieceToTheNext) {
    LevelGeneratorMenu& g = Make<LevelGeneratorMenu>();
    Entity& anchor = engine.scene().CreateEntity("Anchor", &g.transform());
    // The half unit in x shows that the steps are whole and not the positions: pieces keep the .5
    // of the anchor.
    anchor.transform().SetLocalPosition({0.5f, 2.0f, 0.0f});
    g.Levelprefabs = {"Rock", "Tree"};
    g.TrackLength = 40.0f;
    g.MinX = -2.4f, g.MaxX = 2.4f, g.MinY = -0.6f, g.MaxY = 1.4f, g.MinZ = 3.0f, g.MaxZ = 6.0f;
    // The first step starts from this piece, and the field then moves along the track.
    g.Oldprefab = anchor;
    Run(1);
    auto pieces = Pieces(g.transform());
    ASSERT_EQ(pieces.size(), 41u);  // the anchor and the track
    Vector3 previous = anchor.transform().localPosition();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const Vector3 step = pieces[i]->localPosition() - previous;
        // Exact comparison is fine here, since whole and half numbers of this size are exact in a
        // float.
        for (float s : {step.x, step.y, step.z}) EXPECT_EQ(s, std::round(s)) << "piece " << i;
        // The limits are the rounded ends of the ranges: 2.4 becomes 2, -0.6 becomes -1 and 1.4
        // becomes 1.
        EXPECT_TRUE(step.x >= -2.0f && step.x <= 2.0f && step.y >= -1.0f && step.y <= 1.0f &&
                    step.z >= 3.0f && step.z <= 6.0f)
            << step;
        previous = pieces[i]->localPosition();
    }
    // After the build the field names the last piece, and currentOffset holds the last step.
    EXPECT_EQ(g.Oldprefab.Get(), &pieces.back()->entity());
    EXPECT_EQ(g.currentOffset, pieces.back()->localPosition() - pieces[pieces.size() - 2]->localPosition());
}

TEST_F(Generators, MenuStepsRoundHalvesToTheEvenNeighbour) {
    // std::round would give 3 for 2.5 and 1 for 0.5, so this table tells the two roundings apart.
    const struct {
        float drawn, step;
    } cases[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {-2.5f, -2.0f}, {0.5f, 0.0f}, {2.6f, 3.0f}};
    for (const auto& c : cases) {
        LevelGeneratorMenu& g = Make<LevelGeneratorMenu>();
        g.Levelprefabs = {"Rock"};
        g.TrackLength = 1.0f;
        // Equal limits leave the draw a single value, and a track of one piece leaves that step in
        // currentOffset.
        g.MinX = g.MaxX = c.drawn;
        Run(1);
        EXPECT_EQ(g.currentOffset.x, c.step) << c.drawn;
    }
}

TEST_F(Generators, TrackPiecesStackInOrderEachFromTheLastOnesExit) {
    LevelGeneratorNew& g = Make<LevelGeneratorNew>();
    // With the generator turned, an exit's world pose differs from its local one, so the
    // conversion between them is tested as well.
    g.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    g.Levelprefabs = {"Straight", "Bend"};
    g.TrackLength = 12.0f;
    g.MinY = -0.5f, g.MaxY = 1.0f;
    Run(1);
    const auto pieces = Pieces(g.transform());
    ASSERT_EQ(pieces.size(), 12u);
    EXPECT_EQ(&g.Oldprefab->transform(), pieces.back());
    EXPECT_EQ(pieces[0]->localRotation(), Quaternion::identity());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const Transform& exit = *pieces[i - 1]->Find("End");
        // Pieces are children of the generator, so the exit is brought into its space before
        // comparing. x and z must match it, while y may differ by the drawn height of -0.5 to 1.
        const Vector3 expected = g.transform().InverseTransformPoint(exit.position());
        const Vector3 at = pieces[i]->localPosition();
        EXPECT_NEAR(at.x, expected.x, 1e-3f) << i;
        EXPECT_NEAR(at.z, expected.z, 1e-3f) << i;
        EXPECT_TRUE(at.y - expected.y >= -0.5f - 1e-4f && at.y - expected.y <= 1.0f + 1e-4f) << i;
        EXPECT_LT(Quaternion::Angle(pieces[i]->rotation(), exit.rotation()), 0.05f) << i;
    }
    // The next location is the bare exit of the last piece, with no height drawn for it yet.
    EXPECT_NEAR(Vector3::Distance(g.nextSpawnLocation(), g.transform().InverseTransformPoint(
                                                             pieces.back()->Find("End")->position())),
                0.0f, 1e-3f);
}

TEST_F(Generators, PiecesWithoutAnExitAllStandAtTheOriginAtTheirOwnHeight) {
    LevelGeneratorNew& g = Make<LevelGeneratorNew>();
    g.Levelprefabs = {"Marker"};
    g.TrackLength = 5.0f;
    g.MinY = 1.0f, g.MaxY = 3.0f;
    Run(1);
    const auto pieces = Pieces(g.transform());
    ASSERT_EQ(pieces.size(), 5u);
    // With no exit, nothing moves the track on. The heights do not add up either: five stacked
    // draws of at least 1 would pass the upper limit of 3.
    for (const Transform* t : pieces) {
        EXPECT_EQ(t->localPosition().x, 0.0f);
        EXPECT_EQ(t->localPosition().z, 0.0f);
        EXPECT_TRUE(t->localPosition().y >= 1.0f && t->localPosition().y <= 3.0f);
    }
}

TEST_F(Generators, TheSameSeedLaysTheSameLayoutByteForByte) {
    // Each call adds three new generators to the same scene and reads only those. The seed is set
    // before the frame that draws, and the generators are made in the same order each time,
    // because they share one random sequence.
    auto build = [&](std::uint64_t seed) {
        Random::SetSeed(seed);
        LevelGenerator& scatter = Make<LevelGenerator>();
        scatter.Levelprefabs = {"Rock", "Tree"};
        scatter.parent = scatter.entity();
        scatter.count = 30.0f, scatter.x = 10.0f, scatter.y = 2.0f, scatter.z = 10.0f;
        LevelGeneratorMenu& menu = Make<LevelGeneratorMenu>();
        menu.Levelprefabs = {"Rock", "Tree"};
        menu.TrackLength = 30.0f, menu.MinX = -3.0f, menu.MaxX = 3.0f, menu.MaxY = 2.0f, menu.MaxZ = 8.0f;
        LevelGeneratorNew& track = Make<LevelGeneratorNew>();
        track.Levelprefabs = {"Straight", "Bend"};
        track.TrackLength = 30.0f, track.MinY = -1.0f, track.MaxY = 1.0f;
        Run(1);
        return Layout(scatter.transform()) + Layout(menu.transform()) + Layout(track.transform());
    };
    const std::string first = build(1234);
    // 90 pieces with 28 bytes of pose each, plus names. This rules out two empty layouts comparing
    // equal.
    ASSERT_GT(first.size(), 90u * 28u);
    EXPECT_EQ(build(1234), first);
    EXPECT_NE(build(1235), first);
}

TEST_F(Generators, AnEmptyOrBrokenTemplateListIsOneWarningAndNothingBuilt) {
    // An empty list, one with a known and an unknown name, and one with only an unknown name. A
    // single unknown name is enough to stop the build, even though "Rock" could be used.
    const std::vector<std::vector<std::string>> lists = {{}, {"Rock", "Boulder"}, {"Nothing"}};
    for (const auto& list : lists) {
        // A new capture for each list, so its three warnings are counted alone.
        LogCapture log;
        LevelGenerator& scatter = Make<LevelGenerator>();
        scatter.Levelprefabs = list;
        scatter.parent = scatter.entity();
        scatter.count = 5.0f;
        LevelGeneratorMenu& menu = Make<LevelGeneratorMenu>();
        menu.Levelprefabs = list;
        menu.TrackLength = 5.0f;
        LevelGeneratorNew& track = Make<LevelGeneratorNew>();
        track.Levelprefabs = list;
        track.TrackLength = 5.0f;
        Run(1);
        EXPECT_EQ(log.Lines().size(), 3u);  // one from each generator
        for (Component* g : {static_cast<Component*>(&scatter), static_cast<Component*>(&menu),
                             static_cast<Component*>(&track)})
            EXPECT_EQ(g->transform().childCount(), 0);
        // Nothing was laid, so there is no last piece to refer to.
        EXPECT_FALSE(track.Oldprefab);
    }
}

TEST_F(Generators, ATemplateThatIsNoTrackPieceIsLeftOutWithOneWarning) {
    LevelGeneratorNew& g = Make<LevelGeneratorNew>();
    // "Rock" is registered but has no LevelPrefab, so it is found and then rejected as a piece.
    g.Levelprefabs = {"Straight", "Rock"};
    g.TrackLength = 20.0f;
    LogCapture log;
    Run(1);
    // About half of the 20 draws pick "Rock", yet the warning comes once.
    EXPECT_EQ(log.Lines().size(), 1u);
    for (const Transform* t : Pieces(g.transform())) EXPECT_EQ(t->entity().templateName(), "Straight");
    EXPECT_GT(g.transform().childCount(), 3);
    // Fewer than 20 pieces shows that a rejected draw is dropped and not drawn again.
    EXPECT_LT(g.transform().childCount(), 20);
}

TEST_F(Generators, AHugeCountIsCappedWithOneWarning) {
    LevelGenerator& g = Make<LevelGenerator>();
    g.Levelprefabs = {"Rock"};
    g.parent = g.entity();
    // Far beyond what an int can hold, so the cap has to apply before the count is used as one.
    g.count = 1e30f;
    LogCapture log;
    Run(1);
    EXPECT_EQ(g.transform().childCount(), 10000);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace vl::testing
