/*
 * Pins down which hooks a component gets and in what order. Create and Enable run as soon as a
 * component is added to an active entity, Start waits for the next frame, and then physics steps,
 * the frame tick and the after-frame tick follow within each frame. Physics time gathers in an
 * accumulator and is spent in steps of 0.02 s, so the number of steps varies with the frame.
 * Recorders write each hook into a shared log, and WithoutTicks reduces it to the hooks that do
 * not repeat.
 */
#include <algorithm>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "CoreTestUtil.h"

namespace vl {
namespace {

using test::kFrame;
using test::Recorder;
using testing::ElementsAre;

TEST(Lifecycle, HooksRunInOrderFromCreationToQuit) {
    std::vector<std::string> log;
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    e.Add<Recorder>("a", &log);
    EXPECT_THAT(log, ElementsAre("a:Create", "a:Enable"));
    log.clear();

    // 1/60 s frames against a 0.02 s step: no step in the first frame, one in the second.
    engine.Frame(kFrame);
    EXPECT_THAT(log, ElementsAre("a:Start", "a:Frame", "a:AfterFrame"));
    log.clear();
    engine.Frame(kFrame);
    EXPECT_THAT(log, ElementsAre("a:Physics", "a:Frame", "a:AfterFrame"));
    log.clear();

    engine.Quit();
    // Quit runs the shutdown hooks before it returns, with the quit hook ahead of disabling, so a
    // component can still act as an enabled one there.
    EXPECT_THAT(log, ElementsAre("a:Quit", "a:Disable", "a:Destroy"));
    log.clear();
    engine.Frame(kFrame);  // nothing ticks after quitting
    EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, FirstTickRunsBeforeFirstPhysicsStep) {
    std::vector<std::string> log;
    Engine engine;
    engine.Frame(kFrame);
    engine.Frame(kFrame);  // the accumulator now holds 0.0133 s
    engine.scene().CreateEntity("a").Add<Recorder>("a", &log);
    log.clear();
    engine.Frame(kFrame);
    // The new frame lifts the accumulator from 0.0133 s to 0.03 s, so a step is due in the
    // component's very first frame. Start must come before it, or physics code would run on an
    // object that is not set up.
    EXPECT_THAT(log, ElementsAre("a:Start", "a:Physics", "a:Frame", "a:AfterFrame"));
}

TEST(Lifecycle, PhysicsStepsFollowTheFixedStep) {
    Engine engine;
    Recorder& r = engine.scene().CreateEntity("a").Add<Recorder>();
    std::vector<int> steps;
    for (int i = 0; i < 6; ++i) {
        engine.Frame(kFrame);
        steps.push_back(engine.PhysicsStepsLastFrame());
    }
    // What is left after each frame is 0.0167, 0.0133, 0.01, 0.0067, 0.0033 and finally about 0 s,
    // so every frame but the first has just enough for one step.
    EXPECT_THAT(steps, ElementsAre(0, 1, 1, 1, 1, 1));
    engine.RunFrames(54, kFrame);
    EXPECT_EQ(r.physicsSteps, 50);  // one second of frames, one second of steps
    EXPECT_EQ(r.frames, 60);
    engine.Frame(0.05f);
    // The accumulator is about empty after a full second, so 0.05 s pays for two steps and leaves
    // 0.01 s.
    EXPECT_EQ(engine.PhysicsStepsLastFrame(), 2);
}

TEST(Lifecycle, ComponentAddedDuringFrameStartsNextFrame) {
    std::vector<std::string> log;
    Engine engine;
    struct Spawner : Component {
        VL_COMPONENT(Spawner)
    public:
        std::vector<std::string>* log = nullptr;
        bool done = false;
        void OnFrame() override {
            // Without this guard the second frame would add another recorder and its hooks would
            // mix into the log.
            if (done) return;
            done = true;
            entity().Add<Recorder>("late", log);
        }
    };
    Spawner& s = engine.scene().CreateEntity("s").Add<Spawner>();
    s.log = &log;
    engine.Frame(kFrame);
    EXPECT_THAT(log, ElementsAre("late:Create", "late:Enable"));  // no frame tick before its first tick
    log.clear();
    engine.Frame(kFrame);
    EXPECT_THAT(Recorder::WithoutTicks(log), ElementsAre("late:Start"));
    // Start is entry 0, so this confirms that it also precedes physics for a component added in
    // the middle of a frame.
    EXPECT_EQ(log[1], "late:Physics");
}

TEST(Lifecycle, DeactivationStopsTicksAndReactivationEnablesAgain) {
    std::vector<std::string> log;
    Engine engine;
    Entity& parent = engine.scene().CreateEntity("p");
    Entity& child = engine.scene().CreateEntity("c", &parent.transform());
    Recorder& r = child.Add<Recorder>("c", &log);
    engine.Frame(kFrame);
    log.clear();

    parent.SetActive(false);
    EXPECT_THAT(log, ElementsAre("c:Disable"));
    EXPECT_FALSE(child.activeInHierarchy());
    // Only the parent was switched off: the child keeps its own flag and is inactive merely
    // through its ancestor, which is why switching the parent on is enough to bring it back.
    EXPECT_TRUE(child.activeSelf());
    const int frames = r.frames;
    engine.RunFrames(5, kFrame);
    EXPECT_EQ(r.frames, frames);
    // The single active frame was too short for a step, and the steps that fell into the five
    // inactive frames passed the component by.
    EXPECT_EQ(r.physicsSteps, 0);

    log.clear();
    parent.SetActive(true);
    EXPECT_THAT(log, ElementsAre("c:Enable"));
    engine.Frame(kFrame);
    EXPECT_EQ(r.frames, frames + 1);
    EXPECT_THAT(Recorder::WithoutTicks(log), ElementsAre("c:Enable"));  // no second first tick
}

TEST(Lifecycle, DisabledComponentSkipsTicksButEntityStaysActive) {
    std::vector<std::string> log;
    Engine engine;
    Recorder& r = engine.scene().CreateEntity("a").Add<Recorder>("a", &log);
    engine.Frame(kFrame);
    r.SetEnabled(false);
    engine.RunFrames(3, kFrame);
    // One tick from before the switch; the three frames while disabled add none.
    EXPECT_EQ(r.frames, 1);
    EXPECT_FALSE(r.isActiveAndEnabled());
    r.SetEnabled(true);
    engine.Frame(kFrame);
    EXPECT_EQ(r.frames, 2);
    EXPECT_THAT(Recorder::WithoutTicks(log), ElementsAre("a:Create", "a:Enable", "a:Start", "a:Disable", "a:Enable"));
}

TEST(Lifecycle, ComponentOnInactiveEntityIsCreatedWhenFirstActivated) {
    std::vector<std::string> log;
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    e.SetActive(false);
    e.Add<Recorder>("a", &log);
    engine.RunFrames(3, kFrame);
    // Adding to an inactive entity holds back even Create, which then runs inside the SetActive
    // call below and not at the next frame.
    EXPECT_TRUE(log.empty());
    e.SetActive(true);
    EXPECT_THAT(log, ElementsAre("a:Create", "a:Enable"));
    engine.Frame(kFrame);
    EXPECT_THAT(Recorder::WithoutTicks(log), ElementsAre("a:Create", "a:Enable", "a:Start"));
}

TEST(Lifecycle, NeverActivatedComponentGetsNoDestroyTick) {
    std::vector<std::string> log;
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    e.SetActive(false);
    e.Add<Recorder>("a", &log);
    engine.scene().DestroyNow(e);
    // Destroy is paired with Create: a component that never got the one does not get the other.
    EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, DisabledBeforeFirstTickStartsWhenEnabled) {
    std::vector<std::string> log;
    Engine engine;
    Recorder& r = engine.scene().CreateEntity("a").Add<Recorder>("a", &log);
    r.SetEnabled(false);
    engine.RunFrames(2, kFrame);
    // Disabling does not use up the pending Start. It waits through both frames and runs in the
    // first frame after the component is enabled again.
    EXPECT_THAT(log, ElementsAre("a:Create", "a:Enable", "a:Disable"));
    r.SetEnabled(true);
    engine.Frame(kFrame);
    EXPECT_THAT(Recorder::WithoutTicks(log),
                ElementsAre("a:Create", "a:Enable", "a:Disable", "a:Enable", "a:Start"));
}

// A copy handed out again starts over: on an active entity at the next frame, on an inactive one when
// it is next switched on; a component that never started keeps its one first tick.
TEST(Lifecycle, AReplayedFirstTickRunsOnceMore) {
    std::vector<std::string> log;
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    Recorder& r = e.Add<Recorder>("a", &log);
    engine.Frame(kFrame);
    // Drops the hooks of the ordinary first start, so that the Start expected below can only come
    // from the replay.
    log.clear();
    engine.scene().ReplayFirstTick(r);
    engine.Frame(kFrame);
    std::erase(log, "a:Physics");  // whether a step falls in the frame is not the point
    EXPECT_THAT(log, ElementsAre("a:Start", "a:Frame", "a:AfterFrame"));

    e.SetActive(false);
    // The request is made while the entity is off and has to outlast a whole inactive frame.
    engine.scene().ReplayFirstTick(r);
    engine.Frame(kFrame);
    log.clear();
    e.SetActive(true);
    engine.Frame(kFrame);
    std::erase(log, "a:Physics");
    EXPECT_THAT(log, ElementsAre("a:Enable", "a:Start", "a:Frame", "a:AfterFrame"));

    Entity& fresh = engine.scene().CreateEntity("b");
    Recorder& unstarted = fresh.Add<Recorder>("b", &log);
    // Start is already pending here, and the replay must not queue it a second time.
    engine.scene().ReplayFirstTick(unstarted);
    log.clear();
    engine.Frame(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:Start"), 1);
}

}  // namespace
}  // namespace vl
