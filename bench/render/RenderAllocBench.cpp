// Heap allocations of a steady-state drawn frame (renderer, interface and overlay): global
// operator new is replaced to count them on the drawing thread.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "BenchScene.h"
#include "platform/render/LensFlare.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/TrailRenderer.h"
#include "support/AllocationCounter.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }


namespace {

using namespace vl;

// Every kind of render data on top of the primitives, so each path of the frame is walked.
void AddEffects(bench::BenchScene& f) {
    Scene& scene = f.engine.scene();
    Entity& sparks = scene.CreateEntity("Sparks");
    sparks.transform().SetPosition({0.0f, 5.0f, 10.0f});
    auto& ps = sparks.Add<ParticleSystem>(128);
    ps.loop = true;
    ps.emissionRate = 100.0f;
    Entity& rope = scene.CreateEntity("Rope");
    auto& line = rope.Add<LineRenderer>();
    line.SetPositions({{-2.0f, 4.0f, 5.0f}, {0.0f, 3.0f, 5.0f}, {2.0f, 4.0f, 5.0f}});
    Entity& tracer = scene.CreateEntity("Tracer");
    tracer.Add<TrailRenderer>();
    Entity& lamp = scene.CreateEntity("Lamp");
    lamp.transform().SetPosition({0.0f, 8.0f, 20.0f});
    auto& flare = lamp.Add<LensFlare>();
    flare.brightness = 1.0f;
    auto& lines = f.camera->entity().Add<SpeedLines>();
    lines.speed = 1.0f;
    f.SetPasses(true, true);
    // Game frames fill the particle pool and the trail before counting starts.
    for (int i = 0; i < 30; ++i) {
        tracer.transform().SetPosition({static_cast<float>(i) * 0.2f, 3.0f, 8.0f});
        f.window->RunGameFrame();
    }
}

void BM_DrawAllocations(benchmark::State& state) {
    static bench::BenchScene f;
    if (!f.window) {
        state.SkipWithError(("no OpenGL window: " + f.error).c_str());
        return;
    }
    static const bool ready = (AddEffects(f), true);
    (void)ready;
    for (int i = 0; i < 5; ++i) {
        f.window->Draw();
        glFinish();
    }
    bench::g_countMarkedThreadsOnly = true;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        bench::t_markedForCounting = true;
        f.window->Draw();
        bench::t_markedForCounting = false;
        allocations += bench::Allocations() - before;
        glFinish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_DrawAllocations)->Unit(benchmark::kMillisecond)->Iterations(50);

BENCHMARK_MAIN();
