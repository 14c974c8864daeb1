// Preference writes (every shot stores its ammunition) and level-folder listings.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Files.h"
#include "platform/store/Prefs.h"

namespace {

// Each benchmark works in its own new temporary folder, prepares the store or the files there
// before the timed loop, and deletes the folder afterwards. The two write benchmarks share
// MeasureSets, which also clocks every call itself to report a median and a 99th percentile.
// mkdtemp replaces the X's of the pattern in place, so the string returned is the folder's real
// path, or empty on failure.
std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Per-call latency matters more than throughput here: a slow tail is a hitch in a frame.
template <class Set>
void MeasureSets(benchmark::State& state, Set set) {
    const std::string dir = MakeTempFolder();
    vl::Prefs::Open(dir + "/prefs.db");
    std::vector<double> micros;
    // Room for 65,536 samples up front keeps the vector from reallocating inside the benchmark
    // loop until that many are stored.
    micros.reserve(1 << 16);
    std::int32_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        set(i++);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        // With 200 sorted samples the median is index 100, the upper of the middle two, and p99 is
        // index 198; a single sample serves as both.
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    // The store closes before its folder is deleted, so its file is not removed while open.
    vl::Prefs::Close();
    std::filesystem::remove_all(dir);
}

void BM_PrefsSetInt(benchmark::State& state) {
    MeasureSets(state, [](std::int32_t i) { vl::Prefs::SetInt("P1Ammo", i); });
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetString(benchmark::State& state) {
    MeasureSets(state, [](std::int32_t i) { vl::Prefs::SetString("PrimaryUnlocked", ",P1,AR3," + std::to_string(i)); });
}
BENCHMARK(BM_PrefsSetString);

void BM_PrefsGetInt(benchmark::State& state) {
    const std::string dir = MakeTempFolder();
    vl::Prefs::Open(dir + "/prefs.db");
    vl::Prefs::SetInt("Money", 5);
    for (auto _ : state) benchmark::DoNotOptimize(vl::Prefs::GetInt("Money"));
    vl::Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsGetInt);

void BM_ListThousandFiles(benchmark::State& state) {
    const std::string dir = MakeTempFolder();
    for (int folder = 0; folder < 10; ++folder) {
        const std::string sub = dir + "/levels" + std::to_string(folder);
        std::filesystem::create_directories(sub);
        // Even numbers get .clv, so 50 files in each folder and 500 of the 1,000 carry the
        // extension listed below.
        for (int f = 0; f < 100; ++f)
            vl::Files::WriteAtomic(sub + "/" + std::to_string(f) + (f % 2 == 0 ? ".clv" : ".txt"), "x");
    }
    size_t found = 0;
    for (auto _ : state) found = vl::Files::List(dir, "*.clv", true).size();
    state.counters["matched"] = static_cast<double>(found);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ListThousandFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
