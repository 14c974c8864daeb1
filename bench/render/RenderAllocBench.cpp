// Heap allocations of a steady-state drawn frame (renderer, interface and overlay): global
// operator new is replaced to count them on the drawing thread.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchScene.h"
#include "platform/render/LensFlare.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/TrailRenderer.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
std::atomic<std::size_t> g_allocations{0};
// The driver's worker threads are not ours to count.
thread_local bool t_counting = false;

void Count() {
    if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// GCC cannot see that these replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = g_allocations.load(std::memory_order_relaxed);
        t_counting = true;
        f.window->Draw();
        t_counting = false;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        glFinish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_DrawAllocations)->Unit(benchmark::kMillisecond)->Iterations(50);

BENCHMARK_MAIN();
