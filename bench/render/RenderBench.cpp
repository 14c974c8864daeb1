// Frame time of a 2 000-primitive scene at 1280x720 on the GL renderer, with and without bloom and
// contour: median and p99 over the repetitions, draw calls per frame as a counter.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "BenchScene.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using vl::bench::BenchScene;

BenchScene& Shared() {
    static BenchScene f;
    return f;
}

void BM_Frame(benchmark::State& state) {
    BenchScene& f = Shared();
    if (!f.window) {
        state.SkipWithError(("no OpenGL window: " + f.error).c_str());
        return;
    }
    f.SetPasses(state.range(0) != 0, state.range(1) != 0);
    // Enough frames for the driver to build its shader variants before timing starts.
    for (int i = 0; i < 10; ++i) {
        f.window->Draw();
        glFinish();
    }
    for (auto _ : state) {
        f.window->Draw();
        glFinish();  // count the GPU (llvmpipe) work in the frame, not just its submission
    }
    state.counters["draw_calls"] = f.window->renderer().stats().drawCalls;
    state.counters["instances"] = f.window->renderer().stats().instances;
}

double Percentile(const std::vector<double>& v, double p) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[static_cast<size_t>(std::min<double>(static_cast<double>(s.size() - 1), p * static_cast<double>(s.size())))];
}

}  // namespace

BENCHMARK(BM_Frame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"bloom", "contour"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(100)
    ->ComputeStatistics("p99", [](const std::vector<double>& v) { return Percentile(v, 0.99); })
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
