#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "platform/core/Log.h"

namespace vl::test {

VL_OPERATIONS(EventCounter, Hit, End, Value)

namespace {

// A second listener on the same entity, to check every component with the operation is called.
class SecondListener : public Component {
    VL_COMPONENT(SecondListener)
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// Plays another state from inside an event, which must not upset the update that fired it.
class Switcher : public Component {
    VL_COMPONENT(Switcher)
public:
    void End() { Get<Animator>()->Play("Other"); }
};

}  // namespace

VL_OPERATIONS(SecondListener, Hit)
VL_OPERATIONS(Switcher, End)

namespace {

AnimatorControllerPtr OneState(bool loop, std::vector<ClipEvent> events) {
    auto clip = std::make_shared<Clip>("c", 1.0f, loop);
    for (auto& e : events) clip->AddEvent(std::move(e));
    auto c = std::make_shared<AnimatorController>("Events");
    AnimatorLayer& l = c->AddLayer("Base");
    l.AddState("Main", clip);
    l.AddState("Other");
    return c;
}

ClipEvent At(float time, const char* op, float f = 0.0f) {
    ClipEvent e;
    e.time = time;
    e.operation = op;
    e.floatParameter = f;
    return e;
}

TEST(AnimatorEvents, FireOnceEvenWhenAFrameSkipsOverThem) {
    struct Case {
        std::vector<float> steps;
        int hits;
    };
    const Case cases[] = {
        {{0.3f, 0.3f, 0.3f}, 1},     // crossed between two updates
        {{0.2f, 0.9f, 0.5f}, 1},     // one long frame jumps from 0.2 past the end
        {{0.5f, 0.1f}, 1},           // lands exactly on it
        {{0.49f}, 0},
    };
    for (const Case& c : cases) {
        Body body(OneState(false, {At(0.5f, "Hit")}));
        for (float s : c.steps) body.animator->Update(s);
        EXPECT_EQ(body.counter->hits, c.hits) << "first step " << c.steps.front();
    }
}

TEST(AnimatorEvents, LoopingClipFiresOncePerPassAcrossTheWrap) {
    Body body(OneState(true, {At(0.1f, "End"), At(0.95f, "Hit")}));
    Animator& a = *body.animator;
    a.Update(0.9f);  // [0, 0.9): 0.1
    EXPECT_EQ(body.counter->ends, 1);
    EXPECT_EQ(body.counter->hits, 0);
    a.Update(0.3f);  // [0.9, 1.2): 0.95 of pass 0, 0.1 of pass 1
    EXPECT_EQ(body.counter->hits, 1);
    EXPECT_EQ(body.counter->ends, 2);
    a.Update(2.0f);  // [1.2, 3.2): passes 1, 2 and 3
    EXPECT_EQ(body.counter->hits, 3);
    EXPECT_EQ(body.counter->ends, 4);
}

TEST(AnimatorEvents, RestartBeginsANewPass) {
    Body body(OneState(false, {At(0.0f, "End"), At(0.5f, "Hit")}));
    Animator& a = *body.animator;
    a.Update(0.6f);
    EXPECT_EQ(body.counter->ends, 1);  // an event at 0 fires on entering
    EXPECT_EQ(body.counter->hits, 1);
    a.Play("Main", 0, 0.01f);
    a.Update(0.6f);
    EXPECT_EQ(body.counter->ends, 1);  // started past it
    EXPECT_EQ(body.counter->hits, 2);
    a.Play("Main");  // plain play of the running state: no new pass
    a.Update(0.6f);
    EXPECT_EQ(body.counter->hits, 2);
}

TEST(AnimatorEvents, EveryComponentWithTheOperationIsCalledWithTheArgument) {
    Body body(OneState(false, {At(0.2f, "Hit"), At(0.3f, "Value", 2.5f)}));
    auto& second = body.root->Add<SecondListener>();
    body.animator->Update(0.5f);
    EXPECT_EQ(body.counter->hits, 1);
    EXPECT_EQ(second.hits, 1);
    ASSERT_EQ(body.counter->values.size(), 1u);
    EXPECT_EQ(body.counter->values[0], 2.5f);
}

TEST(AnimatorEvents, MissingOperationLogsOnce) {
    Body body(OneState(true, {At(0.5f, "Nobody")}));
    LogCapture log;
    for (int i = 0; i < 5; ++i) body.animator->Update(0.5f);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("'Nobody'"));
}

TEST(AnimatorEvents, EventMayChangeTheAnimatorsState) {
    Body body(OneState(false, {At(0.1f, "End"), At(0.2f, "Hit")}));
    body.root->Add<Switcher>();
    body.animator->Update(0.5f);
    // Both events of this update still arrive; the state change applies afterwards.
    EXPECT_EQ(body.counter->ends, 1);
    EXPECT_EQ(body.counter->hits, 1);
    EXPECT_TRUE(body.animator->GetCurrentStateInfo(0).IsName("Other"));
}

}  // namespace
}  // namespace vl::test
