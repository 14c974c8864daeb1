/*
 * Exercises the animator's state machine by setting parameters, stepping time by hand and reading
 * back the current state, the next state and the pose of the "Arm" child. Most tests share one
 * controller, whose clips have simple lengths and positions so that blends and times can be worked
 * out on paper. Parameter changes take effect on the next Update, while Play and CrossFade act on
 * the state at once. The later tests cover damping, engine-driven ticks, controller swaps and
 * layer weights.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace vl::test {
namespace {

// A tenth of a second, which is also 0.1 of the normalized time in the clips that last 1 s.
constexpr float kDt = 0.1f;

// Idle (loop) <-> Run on bool "IsRun"; Jump from any state on trigger "Jump"; Jump exits to Idle at 0.9;
// Count-driven "Hurt" on int "Hits" > 2; float "Speed" > 0.5 into "Sprint".
AnimatorControllerPtr MakeController() {
    // Parameters are declared with their types first; the conditions below refer to them by name.
    auto c = std::make_shared<AnimatorController>("Test");
    c->AddParameter("IsRun", ParameterType::Bool);
    c->AddParameter("Jump", ParameterType::Trigger);
    c->AddParameter("Hits", ParameterType::Int);
    c->AddParameter("Speed", ParameterType::Float);
    AnimatorLayer& base = c->AddLayer("Base Layer");
    AnimatorState& idle = base.AddState("Idle", ArmClip("idle", 1.0f, true));
    idle.AddTransition("Run").When(ConditionMode::If, "IsRun").Duration(0.0f);
    // With no Duration given, the switch is complete within the update that takes it, as
    // NumericConditions relies on.
    idle.AddTransition("Hurt").When(ConditionMode::Greater, "Hits", 2.0f);
    // Both ends of this clip are at x = 5, so Run's pose does not depend on its time and a blend
    // with Idle is easy to compute.
    AnimatorState& run = base.AddState("Run", ArmClip("run", 0.5f, true, 5.0f, 5.0f));
    run.AddTransition("Idle").When(ConditionMode::IfNot, "IsRun").Duration(0.5f);  // half of 0.5 s
    run.AddTransition("Sprint").When(ConditionMode::Greater, "Speed", 0.5f);
    AnimatorState& jump = base.AddState("Jump", ArmClip("jump", 1.0f, false));
    jump.AddTransition("Idle").ExitTime(0.9f);
    base.AddState("Hurt", ArmClip("hurt", 1.0f, false));
    base.AddState("Sprint", ArmClip("sprint", 1.0f, true));
    base.AddAnyStateTransition("Jump").When(ConditionMode::If, "Jump");
    return c;
}

bool In(const Animator& a, const char* state) { return a.GetCurrentStateInfo(0).IsName(state); }

TEST(AnimatorTransitions, ConditionsMoveBetweenStates) {
    Body body(MakeController());
    Animator& a = *body.animator;
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Base Layer.Idle"));
    a.Update(kDt);
    EXPECT_TRUE(In(a, "Idle"));
    a.SetBool("IsRun", true);
    a.Update(kDt);
    EXPECT_TRUE(In(a, "Run"));  // zero duration: immediate
    EXPECT_FALSE(a.IsInTransition(0));

    a.SetBool("IsRun", false);
    a.Update(kDt);
    // A blend of 0.25 s: Run stays current, Idle is next, until the blend ends.
    EXPECT_TRUE(In(a, "Run"));
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextStateInfo(0).IsName("Idle"));
    // The update that started the blend added nothing to it, so these two bring it to 0.2 s, still
    // short of 0.25. The third reaches 0.3 s and completes it.
    a.Update(kDt);
    a.Update(kDt);
    EXPECT_TRUE(In(a, "Run"));
    a.Update(kDt);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FALSE(a.GetNextStateInfo(0).valid());
    // Idle has been playing since the blend began, so it stands at 0.3 s of its 1 s clip and does
    // not start again from 0 when the blend ends.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.3f, 1e-4f);
}

TEST(AnimatorTransitions, BlendMixesPosesByElapsedFraction) {
    Body body(MakeController());
    Animator& a = *body.animator;
    a.SetBool("IsRun", true);
    a.Update(kDt);                     // Run holds Arm at x = 5
    a.Update(kDt);
    EXPECT_FLOAT_EQ(body.arm->transform().localPosition().x, 5.0f);
    a.SetBool("IsRun", false);
    a.Update(kDt);                     // blend starts, nothing elapsed yet
    a.Update(kDt);                     // 0.1 of 0.25 s into the blend; Idle at 0.1 s -> x = 0.1
    // The weight is 0.4, which gives 5 * 0.6 + 0.1 * 0.4 = 3.04.
    const float w = 0.1f / 0.25f;
    EXPECT_NEAR(body.arm->transform().localPosition().x, 5.0f * (1 - w) + 0.1f * w, 1e-4f);
}

TEST(AnimatorTransitions, TriggerFiresOnceAndIsConsumed) {
    Body body(MakeController());
    Animator& a = *body.animator;
    a.SetTrigger("Jump");
    a.Update(kDt);
    EXPECT_TRUE(In(a, "Jump"));
    // Consumed: the any-state transition does not restart Jump on the next update.
    a.Update(kDt);
    EXPECT_TRUE(In(a, "Jump"));
    // Jump was entered at 0 on the first update and has advanced one step since. A second firing
    // would have put it back to 0.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    a.SetTrigger("Jump");
    // Clearing the trigger before an update sees it cancels the jump, so time runs on to 0.2.
    a.ResetTrigger("Jump");
    a.Update(kDt);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

TEST(AnimatorTransitions, ExitTimeLeavesAtTheGivenFraction) {
    Body body(MakeController());
    Animator& a = *body.animator;
    a.Play("Jump");
    for (int i = 0; i < 8; ++i) a.Update(kDt);
    EXPECT_TRUE(In(a, "Jump"));  // 0.8
    a.Update(kDt);
    EXPECT_TRUE(In(a, "Idle"));  // crossed 0.9
}

TEST(AnimatorTransitions, NumericConditions) {
    struct Case {
        const char* start;
        const char* param;
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {"Idle", "Hits", 2.0f, "Idle"},      // Greater is strict
        {"Idle", "Hits", 3.0f, "Hurt"},
        {"Run", "Speed", 0.5f, "Run"},
        {"Run", "Speed", 0.51f, "Sprint"},
    };
    for (const Case& c : cases) {
        Body body(MakeController());
        Animator& a = *body.animator;
        a.Play(c.start);
        // Setting a parameter through the wrong type is refused, so the int parameter needs its
        // own setter; 3.0 becomes 3.
        if (std::string(c.param) == "Hits") a.SetInteger(c.param, static_cast<int>(c.value));
        else a.SetFloat(c.param, c.value);
        // Without this, Run's transition to Idle would have its condition met and, being added
        // first, could start a blend before Sprint is considered.
        if (std::string(c.start) == "Run") a.SetBool("IsRun", true);
        a.Update(kDt);
        EXPECT_TRUE(In(a, c.expected)) << c.param << "=" << c.value << " from " << c.start;
    }
}

TEST(AnimatorPlay, ExplicitTimeRestartsRunningStatePlainPlayLeavesIt) {
    Body body(MakeController());
    Animator& a = *body.animator;
    a.Play("Jump");
    // 0.5 stays below the 0.9 exit time, so Jump is still current for the calls that follow.
    a.Update(0.5f);
    a.Play("Jump");  // already running: untouched
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    a.Play("Jump", 0, 0.01f);  // restart
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.01f, 1e-5f);
    a.Update(0.1f);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.11f, 1e-5f);
    a.Play("Hurt");  // another state: starts from 0
    EXPECT_TRUE(In(a, "Hurt"));
    // Exact equality holds because no Update has run since Play.
    EXPECT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.0f);
}

TEST(AnimatorPlay, CrossFadeBlendsAndPlainCrossFadeToCurrentIsIgnored) {
    Body body(MakeController());
    Animator& a = *body.animator;
    a.CrossFade("Idle", 0.2f);  // already current
    EXPECT_FALSE(a.IsInTransition(0));
    // The duration is a fraction of the current state's length. The explicit start offset of 0 is
    // for the state being entered.
    a.CrossFade("Hurt", 0.2f, 0, 0.0f);  // 0.2 of Idle's 1 s
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextStateInfo(0).IsName("Hurt"));
    a.CrossFade("Hurt", 0.2f);  // already on its way: no restart of the blend
    a.Update(0.1f);
    EXPECT_TRUE(a.IsInTransition(0));
    // A blend begun by a call counts from the first Update after it, so 0.1 + 0.1 completes the
    // 0.2 s. Had the repeated CrossFade restarted it, the result would be the same here, as no
    // time had passed between the calls.
    a.Update(0.1f);
    EXPECT_TRUE(In(a, "Hurt"));
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    // An explicit offset cross-fades a state into itself from that point.
    a.CrossFadeInFixedTime("Hurt", 0.1f, 0, 0.0f);
    EXPECT_TRUE(a.GetNextStateInfo(0).IsName("Hurt"));
    // Current and next are both Hurt now. The current one stands at 0.2, so a time of 0 shows that
    // next is a separate playback.
    EXPECT_EQ(a.GetNextStateInfo(0).normalizedTime, 0.0f);
}

TEST(AnimatorPlay, UnknownNamesLogOncePerNameAndChangeNothing) {
    Body body(MakeController());
    Animator& a = *body.animator;
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        a.Play("Nope");
        a.SetBool("Missing", true);
        a.SetFloat("IsRun", 1.0f);  // wrong type
        a.Update(kDt);
    }
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FALSE(a.GetBool("IsRun"));
    // Nine bad calls give three lines: the unknown state, the unknown parameter and the mismatched
    // type are each reported on the first pass only.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.ContainsSubstring("'Nope'"));
    EXPECT_TRUE(log.ContainsSubstring("'Missing'"));
}

TEST(AnimatorParameters, DampedFloatApproachesTargetWithoutOvershoot) {
    Body body(MakeController());
    Animator& a = *body.animator;
    float previous = 0.0f;
    for (int i = 0; i < 60; ++i) {
        // The damping happens inside this call, from the time step passed in, so no Update is
        // needed. Sixty calls cover 1 s, ten times the damping time, which is why the value ends
        // within 0.001 of the target.
        a.SetFloat("Speed", 1.0f, 0.1f, 1.0f / 60.0f);
        const float v = a.GetFloat("Speed");
        EXPECT_GE(v, previous);
        EXPECT_LE(v, 1.0f);
        previous = v;
        // The sixth call, so 6/60 = 0.1 s has been fed in.
        if (i == 5) {
            EXPECT_GT(v, 0.3f);  // roughly half way after 0.1 s
            EXPECT_LT(v, 0.8f);
        }
    }
    EXPECT_NEAR(previous, 1.0f, 1e-3f);
    a.SetFloat("Speed", 0.0f, 0.0f, 1.0f / 60.0f);  // no damping time: set at once
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
}

TEST(AnimatorLifecycle, FrameTickAdvancesBySpeedAndStopsWhenDisabled) {
    Body body(MakeController());
    Animator& a = *body.animator;
    a.speed = 2.0f;
    // Frame goes through the engine, so enabling and time scale apply, unlike a direct Update.
    // With speed 2 it advances 0.1 * 2 = 0.2.
    body.engine.Frame(0.1f);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    a.SetEnabled(false);
    body.engine.Frame(0.1f);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    a.SetEnabled(true);
    Time::SetScale(0.5f);
    // 0.1 s * scale 0.5 * speed 2 adds 0.1 to the 0.2 kept while disabled.
    body.engine.Frame(0.1f);
    Time::SetScale(1.0f);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 0.3f, 1e-4f);
}

TEST(AnimatorLifecycle, ControllerSwapResetsStateAndParameters) {
    Body body(MakeController());
    Animator& a = *body.animator;
    a.SetBool("IsRun", true);
    a.Update(kDt);
    EXPECT_TRUE(In(a, "Run"));
    auto other = std::make_shared<AnimatorController>("Other");
    other->AddLayer("Base").AddState("Stand");
    AnimatorControllers::Of(body.engine).Register(other);
    EXPECT_TRUE(a.SetController("Other"));
    // The new controller's state is in place at once, with no Update in between.
    EXPECT_TRUE(In(a, "Stand"));
    EXPECT_FALSE(a.HasParameter("IsRun"));
    EXPECT_EQ(a.GetCurrentStateInfo(0).length, 1.0f);  // empty state
    LogCapture log;
    EXPECT_FALSE(a.SetController("NotRegistered"));
    // A failed lookup leaves the current controller and its state as they were.
    EXPECT_TRUE(In(a, "Stand"));
}

TEST(AnimatorLayers, UpperLayerOverridesByWeight) {
    auto c = std::make_shared<AnimatorController>("Layers");
    c->AddLayer("Base").AddState("A", ArmClip("a", 1.0f, true, 2.0f, 2.0f));
    c->AddLayer("Top", 0.25f).AddState("B", ArmClip("b", 1.0f, true, 10.0f, 10.0f));
    Body body(c);
    Animator& a = *body.animator;
    a.Update(kDt);
    // The top layer moves the result a quarter of the way from 2 to 10, which is 4.
    EXPECT_NEAR(body.arm->transform().localPosition().x, 2.0f + 8.0f * 0.25f, 1e-4f);
    a.SetLayerWeight(1, 1.0f);
    a.Update(kDt);
    EXPECT_NEAR(body.arm->transform().localPosition().x, 10.0f, 1e-4f);
    a.SetLayerWeight(0, 0.0f);  // the base layer always plays in full
    EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
    a.Play("B");  // found on layer 1 by itself
    EXPECT_TRUE(a.GetCurrentStateInfo(1).IsName("Top.B"));
    EXPECT_EQ(a.GetLayerIndex("Top"), 1);
}

}  // namespace
}  // namespace vl::test
