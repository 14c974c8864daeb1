/*
 * Steps an engine through frames of 1/60 s and checks the game clock, the fixed physics step and
 * operations called by name. Ops notes the frame number of its calls, so the tests can assert the
 * very frame in which a scheduled call ran. Time is read and set through static functions, and the
 * tests construct their Engine before touching it, expecting scale 1 and a 0.02 s fixed step to
 * begin with. Pointers handed from one test component to another are not owned and must be set
 * before the first frame that uses them.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "CoreTestUtil.h"
#include "platform/core/NextFrame.h"

namespace vl {
namespace {

using test::kFrame;
using test::Recorder;

TEST(Time, ScaleZeroPausesFrameTimeAndPhysicsButNotRealTime) {
    Engine engine;
    Recorder& r = engine.scene().CreateEntity("a").Add<Recorder>();
    // Runs 0.1 s first, so the pause is checked against clocks that have already moved, not
    // against zero.
    engine.RunFrames(6, kFrame);
    const int steps = r.physicsSteps;
    const float gameNow = Time::Now();
    const float realNow = Time::UnscaledNow();
    Time::SetScale(0.0f);
    engine.RunFrames(30, kFrame);
    EXPECT_EQ(r.physicsSteps, steps);
    EXPECT_EQ(r.frames, 36);  // frame ticks still run, with zero time
    EXPECT_EQ(Time::Delta(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDelta(), kFrame);
    EXPECT_FLOAT_EQ(Time::Now(), gameNow);
    // 30 frames of 1/60 s add 0.5 s of real time while game time stands still.
    EXPECT_NEAR(Time::UnscaledNow(), realNow + 0.5f, 1e-4f);
    EXPECT_EQ(Time::Frame(), 36);

    // The new scale shows in the next frame: 1/60 s * 0.5 gives a delta of about 0.0083 s.
    Time::SetScale(0.5f);
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(Time::Delta(), kFrame * 0.5f);
}

TEST(Time, BadScaleAndFixedStepAreRefused) {
    Engine engine;
    LogCapture capture;
    Time::SetScale(-1.0f);
    Time::SetScale(std::nanf(""));
    Time::SetFixedDelta(0.0f);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(Time::FixedDelta(), 0.02f);
    // A refused value leaves the old one in force and logs one line, so three bad calls give three
    // lines.
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST(Time, FrameCapLimitsPhysicsSteps) {
    Engine engine;
    Time::SetMaximumDelta(0.1f);
    engine.Frame(2.0f);  // a stall
    // The 2 s stall is cut to 0.1 s, which holds 0.1 / 0.02 = 5 steps; the upper bound tolerates
    // one more. The unscaled clock still counts the full 2 s.
    EXPECT_LE(engine.PhysicsStepsLastFrame(), 6);
    EXPECT_GE(engine.PhysicsStepsLastFrame(), 5);
    EXPECT_NEAR(Time::Delta(), 0.1f, 1e-6f);
    EXPECT_NEAR(Time::UnscaledNow(), 2.0f, 1e-6f);
    engine.Frame(kFrame);
    EXPECT_LE(engine.PhysicsStepsLastFrame(), 1);  // no backlog carried over
}

TEST(Time, DeltaInsidePhysicsStepIsTheFixedStep) {
    Engine engine;
    struct Probe : Component {
        VL_COMPONENT(Probe)
    public:
        float seen = 0.0f;
        void OnPhysicsStep() override { seen = Time::Delta(); }
    };
    Probe& p = engine.scene().CreateEntity("a").Add<Probe>();
    // Shorter than a 1/60 s frame, so a step is due inside the single frame below; with a longer
    // step that frame could pass without one and leave `seen` at 0.
    Time::SetFixedDelta(0.01f);
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(p.seen, 0.01f);
    EXPECT_FLOAT_EQ(Time::Delta(), kFrame);
}

struct Ops : Component {
    VL_COMPONENT(Ops)
public:
    std::vector<int> calls;  // frame numbers of each call
    int ticks = 0;
    void Tick() { calls.push_back(Time::Frame()); }
    void Other() { ++ticks; }
    void SelfCancel() {
        calls.push_back(Time::Frame());
        Cancel("SelfCancel");
    }
};
// Names the methods that the strings given to Schedule, Cancel and CallOperation can reach, so the
// spelling has to match.
VL_OPERATIONS(Ops, Tick, Other, SelfCancel)

TEST(Schedule, OnceAfterDelayInGameTime) {
    Engine engine;
    Ops& o = engine.scene().CreateEntity("a").Add<Ops>();
    ASSERT_TRUE(o.Schedule("Tick", 0.1f));
    EXPECT_TRUE(o.IsScheduled("Tick"));
    EXPECT_TRUE(o.IsScheduled());
    EXPECT_FALSE(o.IsScheduled("Other"));
    Time::SetScale(0.0f);
    engine.RunFrames(20, kFrame);
    EXPECT_TRUE(o.calls.empty());
    Time::SetScale(1.0f);
    engine.RunFrames(20, kFrame);
    ASSERT_EQ(o.calls.size(), 1u);
    // The 20 paused frames use up none of the delay. 0.1 s is six frames of 1/60 s, so the call
    // lands in frame 20 + 6 = 26, or 27 if float rounding leaves the sum just short.
    EXPECT_GE(o.calls[0], 26);  // 0.1 s of running frames after the pause
    EXPECT_LE(o.calls[0], 27);
    EXPECT_FALSE(o.IsScheduled("Tick"));
}

TEST(Schedule, ZeroDelayRunsNextFrameNotThisOne) {
    Engine engine;
    struct Caller : Component {
        VL_COMPONENT(Caller)
    public:
        Ops* ops = nullptr;
        void OnFrame() override {
            // Scheduled from inside frame 2's tick: a zero delay that still ran in the same frame
            // would record 2 instead of 3.
            if (Time::Frame() == 2) ops->Schedule("Tick", 0.0f);
        }
    };
    Entity& e = engine.scene().CreateEntity("a");
    Ops& o = e.Add<Ops>();
    e.Add<Caller>().ops = &o;
    engine.RunFrames(4, kFrame);
    EXPECT_THAT(o.calls, testing::ElementsAre(3));
}

TEST(Schedule, RepeatingUntilCancelled) {
    Engine engine;
    Ops& o = engine.scene().CreateEntity("a").Add<Ops>();
    ASSERT_TRUE(o.ScheduleRepeating("Tick", 0.0f, 0.1f));
    engine.RunFrames(60, kFrame);  // 1 s: calls at 0, 0.1, ... 0.9 or 1.0
    // Rounding decides whether the eleventh call, due at 1.0 s, still falls into the 60th frame.
    EXPECT_GE(o.calls.size(), 10u);
    EXPECT_LE(o.calls.size(), 11u);
    o.Cancel("Tick");
    EXPECT_FALSE(o.IsScheduled("Tick"));
    const size_t count = o.calls.size();
    engine.RunFrames(30, kFrame);
    EXPECT_EQ(o.calls.size(), count);
}

TEST(Schedule, CancelOneLeavesOthersCancelAllClearsAll) {
    Engine engine;
    Ops& o = engine.scene().CreateEntity("a").Add<Ops>();
    Ops& other = engine.scene().CreateEntity("b").Add<Ops>();
    o.ScheduleRepeating("Tick", 0.0f, 0.05f);
    o.ScheduleRepeating("Other", 0.0f, 0.05f);
    other.ScheduleRepeating("Tick", 0.0f, 0.05f);
    // Cancelled before any frame has run, so not even the first, zero-delay call may happen.
    o.Cancel("Tick");
    engine.RunFrames(10, kFrame);
    EXPECT_TRUE(o.calls.empty());
    EXPECT_GT(o.ticks, 0);
    EXPECT_FALSE(other.calls.empty());  // cancelling by name touches only this component
    o.CancelAll();
    EXPECT_FALSE(o.IsScheduled());
    EXPECT_TRUE(other.IsScheduled("Tick"));
    const int ticks = o.ticks;
    engine.RunFrames(10, kFrame);
    EXPECT_EQ(o.ticks, ticks);
}

TEST(Schedule, OperationMayCancelItselfWhileRunning) {
    Engine engine;
    Ops& o = engine.scene().CreateEntity("a").Add<Ops>();
    // With a zero interval the operation would come due again frame after frame, so a count of 1
    // after five frames shows that a cancel made during the call ends the repeat.
    o.ScheduleRepeating("SelfCancel", 0.0f, 0.0f);
    engine.RunFrames(5, kFrame);
    EXPECT_EQ(o.calls.size(), 1u);
}

TEST(Schedule, UnknownNameLogsAndSchedulesNothing) {
    Engine engine;
    Ops& o = engine.scene().CreateEntity("a").Add<Ops>();
    // Begins after the setup, so the two lines counted below come from the two refused calls.
    LogCapture capture;
    EXPECT_FALSE(o.Schedule("Nope", 0.1f));
    EXPECT_FALSE(o.ScheduleRepeating("Nope", 0.1f, 1.0f));
    EXPECT_FALSE(o.IsScheduled());
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.ContainsSubstring("Nope"));
    EXPECT_FALSE(o.CallOperation("Nope"));
    // CallOperation runs the method at once: the count is 1 although the engine has not stepped a
    // frame.
    EXPECT_TRUE(o.CallOperation("Other"));
    EXPECT_EQ(o.ticks, 1);
}

// Counts its calls outside itself, so the count can be read after the component is gone.
struct CountingOps : Component {
    VL_COMPONENT(CountingOps)
public:
    // Not owned: set it before the first Tick, and let it outlive the component.
    int* counter = nullptr;
    void Tick() { ++*counter; }
};
VL_OPERATIONS(CountingOps, Tick)

TEST(Schedule, DestroyedTargetDropsItsOperations) {
    Engine engine;
    int calls = 0;
    Entity& e = engine.scene().CreateEntity("a");
    CountingOps& ops = e.Add<CountingOps>();
    ops.counter = &calls;
    ops.ScheduleRepeating("Tick", 0.0f, 0.02f);
    engine.Frame(kFrame);
    ASSERT_GT(calls, 0);
    const int callsBeforeDestroy = calls;
    engine.scene().Destroy(e);
    engine.Frame(kFrame);  // the destroy takes effect at the end of this frame
    const int callsAtDestroy = calls;
    // The 0.02 s interval is longer than a frame, so at most one more call fits into the frame
    // that destroys the entity.
    EXPECT_LE(callsAtDestroy, callsBeforeDestroy + 1);
    engine.RunFrames(30, kFrame);  // a call into the freed component would also trip the sanitizer
    EXPECT_EQ(calls, callsAtDestroy);
}

TEST(InvokeNextFrame, RunsExactlyOneFrameLater) {
    Engine engine;
    struct Invoker : Component {
        VL_COMPONENT(Invoker)
    public:
        Ops* ops = nullptr;
        void OnFrame() override {
            // Requested in the last of the first three frames, so the list is still empty after
            // them; the call then comes in frame 4 and is not repeated in 5 or 6.
            if (Time::Frame() == 3) InvokeNextFrame(*ops, "Tick");
        }
    };
    Entity& e = engine.scene().CreateEntity("a");
    Ops& o = e.Add<Ops>();
    e.Add<Invoker>().ops = &o;
    engine.RunFrames(3, kFrame);
    EXPECT_TRUE(o.calls.empty());
    Time::SetScale(0.0f);  // one frame later, even while paused
    engine.RunFrames(3, kFrame);
    EXPECT_THAT(o.calls, testing::ElementsAre(4));
}

TEST(InvokeNextFrame, UnknownNameLogsTheExactLine) {
    Engine engine;
    Ops& o = engine.scene().CreateEntity("a").Add<Ops>();
    LogCapture capture;
    EXPECT_FALSE(InvokeNextFrame(o, "Respawn"));
    // Must be an ASSERT, since the next line indexes the first entry. The text is compared whole,
    // spelling included.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "Trying to invoke Respawn but it doesnt seem to exist");
    engine.RunFrames(2, kFrame);
    EXPECT_TRUE(o.calls.empty());
}

}  // namespace
}  // namespace vl
