// Cost of the core's per-frame tick loop and of spawning and destroying templates.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/QuietMain.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EmptyTick : public Component {
    VL_COMPONENT(EmptyTick)
public:
    void OnFrame() override {}
};

class Payload : public Component {
    VL_COMPONENT(Payload)
public:
    float value = 1.0f;
    void OnCreate() override { partner = GetInParent<Payload>(); }
    Payload* partner = nullptr;
};

void TickOverhead(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) engine.scene().CreateEntity("e").Add<EmptyTick>();
    engine.RunFrames(3, kFrame);  // past the first ticks
    for (auto _ : state) engine.Frame(kFrame);
    // Whole frame (frame, after-frame and ~0.83 physics-step passes) divided by the components.
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TickOverhead)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BuildTwentyEntities(Entity& root) {
    root.Add<Payload>();
    Transform* parent = &root.transform();
    for (int i = 0; i < 19; ++i) {
        Entity& child = root.scene().CreateEntity("part", i % 4 == 0 ? &root.transform() : parent);
        child.transform().SetLocalPosition({0.0f, 0.1f * static_cast<float>(i), 0.0f});
        child.Add<Payload>();
        parent = &child.transform();
    }
}

void SpawnAndDestroyTemplate(benchmark::State& state) {
    constexpr int kSpawns = 1000;
    Engine engine;
    Templates::Register("Twenty", BuildTwentyEntities);
    const Template* tmpl = Templates::Find("Twenty");
    std::vector<Entity*> spawned(kSpawns);
    for (auto _ : state) {
        for (int i = 0; i < kSpawns; ++i) spawned[static_cast<size_t>(i)] = Spawn(*tmpl, {1.0f, 0.0f, 0.0f});
        for (Entity* e : spawned) Destroy(*e);
        engine.Frame(kFrame);  // deferred destroys and their memory go at the end of the frame
    }
    state.counters["per_spawn_destroy"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSpawns, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SpawnAndDestroyTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
