// A benchmark program's main with the engine's log lines silenced, so they never interleave with the
// figures.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"

#define VL_BENCHMARK_QUIET_MAIN()                                                 \
    int main(int argc, char** argv) {                                             \
        vl::Log::SetEcho(false);                                                  \
        benchmark::Initialize(&argc, argv);                                       \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;         \
        benchmark::RunSpecifiedBenchmarks();                                      \
        benchmark::Shutdown();                                                    \
        return 0;                                                                 \
    }
