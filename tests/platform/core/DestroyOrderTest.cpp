// The order in which destruction reaches hooks, and what the scene still holds and ticks afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestUtil.h"

namespace vl {
namespace {

using test::kFrame;
using test::Recorder;
using testing::ElementsAreArray;

// Destroys another entity at once from its own OnDestroy, as a fuse or a linked piece would.
class TakesAlong : public Component {
    VL_COMPONENT(TakesAlong)
public:
    Ref<Entity> other;
    void OnDestroy() override {
        // The check comes first because the other entity may already have been destroyed by the
        // time this hook runs.
        if (other) DestroyNow(*other);
    }
};

// One row of the parameterized test. `act` leaves the scene as it stands after its frames, and the
// test body does the comparing.
struct OrderCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Builds the scene (labels in `log`) and queues the frame's destroys.
    std::function<void(Engine&, std::vector<std::string>*)> act;
    // Holds Disable and Destroy entries only, since the others are filtered out before the
    // comparison.
    std::vector<std::string> expected;
};

// Gives the entity and its recorder the same label, so a journal line names the entity it came
// from. Without a parent the entity is a root.
Entity& Labelled(Scene& scene, const char* name, std::vector<std::string>* log, Entity* parent = nullptr) {
    Entity& e = scene.CreateEntity(name, parent != nullptr ? &parent->transform() : nullptr);
    e.Add<Recorder>(name, log);
    return e;
}

// Empty because the cases need no shared state: each run builds its own engine and journal.
class DestroyOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(DestroyOrder, HooksRunInTheSameOrder) {
    // Declared before the engine so that it is destroyed after it. Recorders hold a plain pointer
    // to this journal, and a hook that runs while the engine shuts down must still find it.
    std::vector<std::string> log;
    Engine engine;
    Scene& scene = engine.scene();
    GetParam().act(engine, &log);
    // Drops creation and tick entries, so a case does not have to spell out how many frames it
    // ran.
    log.erase(std::remove_if(log.begin(), log.end(),
                             [](const std::string& s) {
                                 return !s.ends_with(":Disable") && !s.ends_with(":Destroy");
                             }),
              log.end());
    EXPECT_THAT(log, ElementsAreArray(GetParam().expected));
    // Destroyed roots must be gone from the root list: either nothing is left, or the entity named
    // "keep" comes first.
    EXPECT_TRUE(scene.roots().empty() || scene.roots().front()->name() == "keep");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyOrder,
    testing::Values(
        OrderCase{"SubtreeDisablesThenDestroysBreadthFirst",
                  [](Engine& engine, std::vector<std::string>* log) {
                      Scene& s = engine.scene();
                      Entity& root = Labelled(s, "root", log);
                      Entity& a = Labelled(s, "a", log, &root);
                      Labelled(s, "b", log, &root);
                      Labelled(s, "a1", log, &a);
                      // Destroy only queues the root; the frame below carries it out. Every
                      // Disable in the subtree comes before the first Destroy, and b comes before
                      // a1, where a depth-first walk would visit a1 first.
                      s.Destroy(root);
                      engine.Frame(kFrame);
                  },
                  {"root:Disable", "a:Disable", "b:Disable", "a1:Disable", "root:Destroy", "a:Destroy", "b:Destroy",
                   "a1:Destroy"}},
        OrderCase{"QueuedDestroysGoInQueueOrder",
                  [](Engine& engine, std::vector<std::string>* log) {
                      Scene& s = engine.scene();
                      Labelled(s, "keep", log);
                      Entity& first = Labelled(s, "first", log);
                      Entity& second = Labelled(s, "second", log);
                      // Queued against creation order, to show that the queue decides. The second
                      // entity finishes both of its hooks before the first one begins.
                      s.Destroy(second);
                      s.Destroy(first);
                      engine.Frame(kFrame);
                  },
                  {"second:Disable", "second:Destroy", "first:Disable", "first:Destroy"}},
        OrderCase{"DestroyFromAHookNestsInsideTheSubtree",
                  [](Engine& engine, std::vector<std::string>* log) {
                      Scene& s = engine.scene();
                      Entity& root = Labelled(s, "root", log);
                      Entity& child = Labelled(s, "child", log, &root);
                      Entity& other = Labelled(s, "other", log);
                      Labelled(s, "otherChild", log, &other);
                      // Added after the child's recorder, so "child:Destroy" is already in the
                      // journal when the other entity goes. That entity's whole subtree then
                      // disables and destroys inside the hook, before the outer destroy is over.
                      child.Add<TakesAlong>().other = other;
                      s.Destroy(root);
                      engine.Frame(kFrame);
                  },
                  {"root:Disable", "child:Disable", "root:Destroy", "child:Destroy", "other:Disable",
                   "otherChild:Disable", "other:Destroy", "otherChild:Destroy"}},
        OrderCase{"ComponentAloneThenItsEntityNextFrame",
                  [](Engine& engine, std::vector<std::string>* log) {
                      Scene& s = engine.scene();
                      Entity& e = Labelled(s, "e", log);
                      Recorder& extra = e.Add<Recorder>("extra", log);
                      // Destroys one component only. The entity and its first recorder live on and
                      // are logged in the following frame, under the label "e".
                      s.Destroy(extra);
                      engine.Frame(kFrame);
                      s.Destroy(e);
                      engine.Frame(kFrame);
                  },
                  {"extra:Disable", "extra:Destroy", "e:Disable", "e:Destroy"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Survivors keep their places: ticks, look-ups by name and counts, across enough destroys for the
// scene to tidy its lists more than once.
TEST(DestroySurvivors, KeepTheirOrderAcrossManyDestroys) {
    std::vector<std::string> log;
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<Entity*> doomed;
    for (int i = 0; i < 40; ++i) {
        // Indexes 0, 5, 10 and so on up to 35 are kept, which leaves 8 survivors spread among 32
        // doomed entities.
        const bool keep = i % 5 == 0;
        Entity& e = scene.CreateEntity(keep ? "same" : "gone");
        e.Add<Recorder>(keep ? "keep" + std::to_string(i) : "gone", &log);
        if (!keep) doomed.push_back(&e);
    }
    // Lets everything start and tick first, so the destroys hit lists that are already in use.
    engine.RunFrames(2, kFrame);
    // One destroy per frame, not one batch, so the lists pass through many partly emptied states.
    for (Entity* e : doomed) {
        scene.Destroy(*e);
        engine.Frame(kFrame);
    }
    // Each survivor is a root with a single ticking recorder, so all four counts come to 8.
    EXPECT_EQ(scene.EntityCount(), 8u);
    EXPECT_EQ(scene.ComponentCount(), 8u);
    EXPECT_EQ(scene.FrameTickedCount(), 8u);
    EXPECT_EQ(scene.roots().size(), 8u);
    EXPECT_EQ(scene.FindEntity("gone"), nullptr);
    ASSERT_NE(scene.FindEntity("same"), nullptr);
    // All survivors share one name, so the look-up has to return the earliest of them, which is
    // also the first root.
    EXPECT_EQ(scene.FindEntity("same")->Get<Recorder>(), scene.roots().front()->Get<Recorder>());

    // Earlier frames are in the journal too; clearing it leaves exactly one frame to compare.
    log.clear();
    engine.Frame(kFrame);
    std::vector<std::string> frames;
    for (const std::string& line : log)
        if (line.ends_with(":Frame")) frames.push_back(line);
    EXPECT_THAT(frames, ElementsAreArray({"keep0:Frame", "keep5:Frame", "keep10:Frame", "keep15:Frame",
                                          "keep20:Frame", "keep25:Frame", "keep30:Frame", "keep35:Frame"}));

    // New arrivals tick after the survivors, in the order they came.
    scene.CreateEntity("late").Add<Recorder>("late", &log);
    // Adding the recorder may already have written to the journal, so it is cleared again. The new
    // entity then ticks in the very next frame, making 8 + 1 = 9 entries.
    log.clear();
    engine.Frame(kFrame);
    frames.clear();
    for (const std::string& line : log)
        if (line.ends_with(":Frame")) frames.push_back(line);
    ASSERT_EQ(frames.size(), 9u);
    EXPECT_EQ(frames.front(), "keep0:Frame");
    EXPECT_EQ(frames.back(), "late:Frame");
}

}  // namespace
}  // namespace vl
