/*
 * Checks when coroutine routines run, wait and end, by logging frame numbers. A test makes a
 * Runner, starts one of its routines and drives frames; each step adds Time::Frame() to the
 * fixture's steps vector, which is then compared with the expected frames. A routine runs to its
 * first wait inside StartRoutine and afterwards moves on only during frames. It belongs to its
 * component, so stopping, deactivating or destroying that component ends it.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "CoreTestUtil.h"

namespace vl {
namespace {

using test::kFrame;
using testing::ElementsAre;

// Each routine writes the frame numbers at which its steps ran.
struct Runner : Component {
    VL_COMPONENT(Runner)
public:
    // Points at the fixture's vector. It must be set before a routine starts, as Mark writes
    // through it unchecked.
    std::vector<int>* steps = nullptr;
    bool flag = false;

    Routine WaitGame(float s) {
        Mark();
        co_await Wait(s);
        Mark();
    }
    Routine WaitReal(float s) {
        Mark();
        co_await WaitUnscaled(s);
        Mark();
    }
    // Marks n + 1 times, once before each wait and once after the last: Frames(3) started in frame
    // 1 gives 1, 2, 3, 4.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Mark();
            co_await NextFrame();
        }
        Mark();
    }
    Routine UntilFlag() {
        co_await Until([this] { return flag; });
        Mark();
    }
    // Removes its own entity from inside the running routine. The wait that follows is where the
    // routine must end; nothing between the removal and that wait uses the component.
    Routine ForeverThenSelf(bool deactivate) {
        co_await NextFrame();
        Mark();
        if (deactivate) {
            entity().SetActive(false);
        } else {
            scene().DestroyNow(entity());
        }
        co_await NextFrame();
        Mark();  // never reached
    }
    void Mark() { steps->push_back(Time::Frame()); }
};

class Routines : public testing::Test {
protected:
    Runner& Make() {
        Runner& r = engine.scene().CreateEntity("r").Add<Runner>();
        r.steps = &steps;
        return r;
    }
    // Declared before the engine, so it is destroyed after it and the pointers held by runners
    // stay valid through teardown.
    std::vector<int> steps;
    Engine engine;
};

// Five frames make 0.083 s, short of 0.1 s. Frames 7 to 16 run with time scale 0 and add nothing,
// so the sixth counted frame is 17; rounding of the summed time may push the wake-up to 18.
TEST_F(Routines, RunToFirstWaitAtOnceThenWaitGameTime) {
    Runner& r = Make();
    engine.Frame(kFrame);  // frame 1
    r.StartRoutine(r.WaitGame(0.1f));
    EXPECT_THAT(steps, ElementsAre(1));
    engine.RunFrames(5, kFrame);  // frames 2..6: 0.083 s
    EXPECT_EQ(steps.size(), 1u);
    Time::SetScale(0.0f);
    engine.RunFrames(10, kFrame);
    EXPECT_EQ(steps.size(), 1u);  // game-time waits stop while paused
    Time::SetScale(1.0f);
    engine.RunFrames(3, kFrame);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_GE(steps[1], 17);
    EXPECT_LE(steps[1], 18);
}

// Real time goes on at scale 0. Three frames make 0.05 s, and a fourth is allowed for rounding.
TEST_F(Routines, UnscaledWaitIgnoresPause) {
    Runner& r = Make();
    Time::SetScale(0.0f);
    r.StartRoutine(r.WaitReal(0.05f));
    engine.RunFrames(4, kFrame);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_LE(steps[1], 4);
}

TEST_F(Routines, ZeroWaitStillLastsOneFrame) {
    Runner& r = Make();
    r.StartRoutine(r.WaitGame(0.0f));
    EXPECT_THAT(steps, ElementsAre(0));
    engine.Frame(kFrame);
    EXPECT_THAT(steps, ElementsAre(0, 1));
}

TEST_F(Routines, NextFrameStepsOncePerFrame) {
    Runner& r = Make();
    engine.Frame(kFrame);
    r.StartRoutine(r.Frames(3));
    engine.RunFrames(5, kFrame);
    EXPECT_THAT(steps, ElementsAre(1, 2, 3, 4));
}

// The flag is raised between frames 3 and 4, so the routine notices it in frame 4 and not at the
// moment it is set.
TEST_F(Routines, UntilChecksOncePerFrame) {
    Runner& r = Make();
    r.StartRoutine(r.UntilFlag());
    engine.RunFrames(3, kFrame);
    EXPECT_TRUE(steps.empty());
    r.flag = true;
    engine.Frame(kFrame);
    EXPECT_THAT(steps, ElementsAre(4));
}

TEST_F(Routines, StopOneOrAll) {
    Runner& r = Make();
    const RoutineId a = r.StartRoutine(r.Frames(10));
    r.StartRoutine(r.Frames(10));
    // Zero is the id of a refused start, so a running routine never has it.
    EXPECT_NE(a, 0u);
    // Drops the first marks, which both routines made on starting, so only later steps are
    // counted.
    steps.clear();
    r.StopRoutine(a);
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(steps.size(), 2u);  // only the second one moves on
    r.StopAllRoutines();
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(steps.size(), 2u);
}

// Deactivation ends the routine for good. Frames 2 to 5 add nothing, including the two after the
// entity is active again.
TEST_F(Routines, EndWithDeactivationAndAreNotResumedByReactivation) {
    Runner& r = Make();
    r.StartRoutine(r.Frames(10));
    engine.Frame(kFrame);
    r.entity().SetActive(false);
    engine.RunFrames(2, kFrame);
    r.entity().SetActive(true);
    engine.RunFrames(2, kFrame);
    EXPECT_THAT(steps, ElementsAre(0, 1));
}

TEST_F(Routines, EndWithTheirComponent) {
    Runner& r = Make();
    r.StartRoutine(r.Frames(10));
    engine.scene().Destroy(r);
    engine.RunFrames(3, kFrame);
    EXPECT_THAT(steps, ElementsAre(0, 1));  // the frame of the destroy still ran
}

// Runs both ways of removal. One mark means the step after the removal never ran. The deactivated
// runner of the first round stays in the scene during the second, where a stray step of it would
// also raise the count.
TEST_F(Routines, MayDeactivateOrDestroyTheirOwnEntity) {
    for (const bool deactivate : {true, false}) {
        steps.clear();
        Runner& r = Make();
        r.StartRoutine(r.ForeverThenSelf(deactivate));
        engine.RunFrames(3, kFrame);
        EXPECT_EQ(steps.size(), 1u) << deactivate;
    }
}

// The refusal logs one line and returns 0. Calling r.Frames(1) runs none of its body by itself, so
// steps stays empty.
TEST_F(Routines, RefusedOnInactiveEntity) {
    Runner& r = Make();
    r.entity().SetActive(false);
    LogCapture capture;
    EXPECT_EQ(r.StartRoutine(r.Frames(1)), 0u);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(steps.empty());
}

// Outer starts 80 routines while the engine is stepping routines. Inner adds 100 to its frame
// numbers to keep them apart from Outer's: 80 entries of 101 at the start, 80 of 102 one frame
// later, and a single 1 from Outer. New routines therefore don't get a second step in the frame
// that started them.
TEST_F(Routines, RoutineStartingRoutines) {
    struct Nested : Component {
        VL_COMPONENT(Nested)
    public:
        std::vector<int>* steps = nullptr;
        Routine Inner() {
            steps->push_back(100 + Time::Frame());
            co_await NextFrame();
            steps->push_back(100 + Time::Frame());
        }
        Routine Outer() {
            co_await NextFrame();
            for (int i = 0; i < 80; ++i) StartRoutine(Inner());  // grows the routine list mid-run
            steps->push_back(Time::Frame());
        }
    };
    Nested& n = engine.scene().CreateEntity("n").Add<Nested>();
    n.steps = &steps;
    n.StartRoutine(n.Outer());
    engine.RunFrames(3, kFrame);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 101), 80);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 102), 80);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 1), 1);
}

}  // namespace
}  // namespace vl
