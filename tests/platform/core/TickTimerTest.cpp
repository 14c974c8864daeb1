#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeindex>

#include "CoreTestUtil.h"

namespace vl {
namespace {

using test::kFrame;
using test::Recorder;

// Counts what the scene reports, by type name and by system.
class CountingTimer final : public TickTimer {
public:
    void Ticked(const TypeInfo& type, double microseconds) override {
        ++ticks[type.Name()];
        negative |= microseconds < 0.0;
    }
    void Stepped(std::type_index system, double microseconds) override {
        ++steps[system];
        negative |= microseconds < 0.0;
    }
    std::map<std::string, int> ticks;
    std::map<std::type_index, int> steps;
    bool negative = false;
};

struct Stepper final : SceneSystem {
    explicit Stepper(Scene& /*scene*/) {}
};

// Destroys itself in its first tick, the way a spent effect does.
struct SelfDestroyer : Component {
    VL_COMPONENT(SelfDestroyer)
public:
    void OnFrame() override { scene().DestroyNow(entity()); }
};

TEST(TickTimer, ReportsEveryTickOperationAndRoutineStepByTypeAndEverySystemStep) {
    Engine engine;
    CountingTimer timer;
    engine.scene().SetTickTimer(&timer);
    engine.scene().System<Stepper>();
    Recorder& r = engine.scene().CreateEntity("a").Add<Recorder>();
    EXPECT_EQ(timer.ticks["Recorder"], 2) << "its creation and enabling";
    r.Schedule("Ping", 0.0f);
    r.StartRoutine([]() -> Routine { co_await NextFrame(); }());

    // First frame: start, frame, the operation, the routine's step and after-frame; the second its
    // first physics step, frame and after-frame.
    engine.Frame(kFrame);
    EXPECT_EQ(timer.ticks["Recorder"], 2 + 5);
    engine.Frame(kFrame);
    EXPECT_EQ(timer.ticks["Recorder"], 2 + 5 + 3);
    // Per frame its end; per fixed step its start and the step itself.
    EXPECT_EQ(timer.steps[std::type_index(typeid(Stepper))], 2 + 2);
    EXPECT_FALSE(timer.negative);

    engine.scene().SetTickTimer(nullptr);
    engine.Frame(kFrame);
    EXPECT_EQ(timer.ticks["Recorder"], 10) << "no reports once the timer is taken away";
}

TEST(TickTimer, AComponentThatDestroysItselfInItsTickIsReportedOnceUnderItsType) {
    Engine engine;
    CountingTimer timer;
    engine.scene().SetTickTimer(&timer);
    engine.scene().CreateEntity("spent").Add<SelfDestroyer>();
    engine.RunFrames(2, kFrame);
    // Created, enabled, started, one frame; the disabling and destruction inside that frame are its cost.
    EXPECT_EQ(timer.ticks["SelfDestroyer"], 4);
    EXPECT_EQ(engine.scene().FindEntity("spent"), nullptr);

    // Destroyed from outside any tick, its hooks are reported on their own.
    Entity& later = engine.scene().CreateEntity("later");
    later.Add<Recorder>();
    timer.ticks.clear();
    engine.scene().DestroyNow(later);
    EXPECT_EQ(timer.ticks["Recorder"], 2) << "its disabling and its destruction";
}

TEST(TickTimer, ATypeKnowsTheHeaderThatDeclaresIt) {
    EXPECT_THAT(std::string(Recorder::StaticType().DeclaredIn()), testing::EndsWith("core/CoreTestUtil.h"));
    EXPECT_THAT(std::string(SelfDestroyer::StaticType().DeclaredIn()),
                testing::EndsWith("core/TickTimerTest.cpp"));
}

}  // namespace
}  // namespace vl
