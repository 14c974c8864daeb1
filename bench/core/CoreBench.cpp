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

// One entity (with a child) goes each frame out of a scene of 10 000, and a fresh one takes its place:
// the frame's clean-up should cost what was destroyed, not what the scene holds.
void DestroyOnePerFrame(benchmark::State& state) {
    constexpr int kEntities = 10000;
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<Entity*> live;
    live.reserve(kEntities);
    auto make = [&scene] {
        Entity& e = scene.CreateEntity("e");
        e.Add<EmptyTick>();
        scene.CreateEntity("child", &e.transform()).Add<Payload>();
        return &e;
    };
    for (int i = 0; i < kEntities / 4; ++i) live.push_back(make());  // a parent and its child each
    for (int i = 0; i < kEntities / 2; ++i) scene.CreateEntity("still").Add<Payload>();
    engine.RunFrames(3, kFrame);
    size_t next = 0;
    for (auto _ : state) {
        Destroy(*live[next]);
        live[next] = make();
        next = (next + 7919) % live.size();
        engine.Frame(kFrame);
    }
}
BENCHMARK(DestroyOnePerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
