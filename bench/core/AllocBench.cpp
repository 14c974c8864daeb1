// Heap allocations of a steady-state frame: global operator new is replaced to count them.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/AllocationCounter.h"
#include "support/QuietMain.h"


namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEntities = 1000;

// A busy component: moves every frame, runs a repeating operation and a looping routine, and looks
// its partner up by type, as game components do.
class Busy : public Component {
    VL_COMPONENT(Busy)
public:
    int pulses = 0;
    float angle = 0.0f;
    void OnStart() override {
        ScheduleRepeating("Pulse", 0.0f, 0.05f);
        StartRoutine(Loop());
    }
    void OnFrame() override {
        angle += 90.0f * Time::Delta();
        transform().SetLocalRotation(Quaternion::Euler(0.0f, angle, 0.0f));
        transform().Translate({0.0f, 0.0f, 0.01f});
        benchmark::DoNotOptimize(GetInParent<Busy>());
    }
    void OnPhysicsStep() override { benchmark::DoNotOptimize(transform().position()); }
    void Pulse() { ++pulses; }

private:
    Routine Loop() {
        for (;;) {
            co_await Wait(0.1f);
            co_await NextFrame();
            co_await Until([this] { return pulses > 0; });
        }
    }
};
VL_OPERATIONS(Busy, Pulse)

// Pool-style traffic: switches an entity off and on again and schedules one-shot operations.
class Pooler : public Component {
    VL_COMPONENT(Pooler)
public:
    Ref<Entity> target;
    void OnFrame() override {
        if (!target) return;
        target->SetActive(!target->activeSelf());
        if (Busy* busy = target->Get<Busy>()) busy->Schedule("Pulse", 0.1f);
    }
};

void SteadyStateFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kEntities; ++i) {
        Entity* parent = i % 10 == 0 ? nullptr : engine.scene().roots().back();
        engine.scene().CreateEntity("busy", parent != nullptr ? &parent->transform() : nullptr).Add<Busy>();
    }
    for (int i = 0; i < kEntities; i += 50) {
        Entity& pooled = engine.scene().CreateEntity("pooled");
        pooled.Add<Busy>();
        engine.scene().CreateEntity("pooler").Add<Pooler>().target = pooled;
    }
    engine.RunFrames(30, kFrame);  // first ticks done, buffers at their working size
    state.counters["allocs_in_setup"] = static_cast<double>(bench::Allocations());
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Counted around the frame alone, so the benchmark library's own bookkeeping stays out.
        const std::size_t before = bench::Allocations();
        engine.Frame(kFrame);
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["entities"] = kEntities;
}
BENCHMARK(SteadyStateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
