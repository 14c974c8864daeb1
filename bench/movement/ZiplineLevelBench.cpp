// One frame of a level built from its text with many ziplines: the player runs on a floor at one end
// while the ropes stand in a grid beyond it, so the cost of ropes far from the player shows per piece.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "content/LevelBuilder.h"
#include "content/LevelPieces.h"
#include "content/PlayerTemplate.h"
#include "flow/LevelFormat.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"
#include "support/QuietMain.h"

namespace {

vl::level::Document ZiplineGrid(int ropes) {
    vl::level::Document d;
    d.name = "Ropes";
    const auto piece = [&](const char* kind, vl::Vector3 at, vl::Vector3 size) {
        vl::level::Piece p;
        p.kind = kind;
        p.position = at;
        p.scale = size;
        d.pieces.push_back(p);
    };
    piece("Start", {0.0f, 0.0f, -180.0f}, {1.0f, 1.0f, 1.0f});
    piece("Floor", {0.0f, -0.5f, -150.0f}, {400.0f, 1.0f, 100.0f});
    // 100 ropes to a row, 12 m apart sideways and 40 m apart in depth, from 20 m past the floor.
    for (int i = 0; i < ropes; ++i)
        piece("Zipline", {12.0f * static_cast<float>(i % 100) - 600.0f, 6.0f, 40.0f * static_cast<float>(i / 100)},
              {1.0f, 1.0f, 1.0f});
    return d;
}

void ZiplineLevelFrame(benchmark::State& state) {
    vl::Prefs::Open((std::filesystem::temp_directory_path() / "vl-bench-zipline-prefs.db").string());
    vl::Physics::ResetSettings();
    vl::Input::Reset();
    vl::Engine engine;
    vl::Input::Install(engine);
    vl::content::RegisterPlayerTemplate(engine);
    vl::content::RegisterLevelPieces(engine);
    const vl::content::BuiltLevel built = vl::content::BuildLevel(engine.scene(), ZiplineGrid(static_cast<int>(state.range(0))));
    if (built.player == nullptr) {
        state.SkipWithError("the level has no player");
        return;
    }
    vl::Input::FeedAxis("Vertical", 1.0f, vl::InputFeed::Scripted);
    engine.RunFrames(60, 1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["ropes"] = static_cast<double>(state.range(0));
    vl::Input::Reset();
    vl::Prefs::Close();
}
BENCHMARK(ZiplineLevelFrame)->Arg(0)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Building the level and its first frame, where every rope lays its segments and plants its poles;
// the teardown of the scene is timed apart.
void ZiplineLevelStart(benchmark::State& state) {
    vl::Prefs::Open((std::filesystem::temp_directory_path() / "vl-bench-zipline-prefs.db").string());
    const vl::level::Document level = ZiplineGrid(static_cast<int>(state.range(0)));
    double teardown = 0.0;
    for (auto _ : state) {
        vl::Physics::ResetSettings();
        vl::Input::Reset();
        auto engine = std::make_unique<vl::Engine>();
        vl::Input::Install(*engine);
        vl::content::RegisterPlayerTemplate(*engine);
        vl::content::RegisterLevelPieces(*engine);
        const auto start = std::chrono::steady_clock::now();
        vl::content::BuildLevel(engine->scene(), level);
        engine->Frame(1.0f / 60.0f);
        const auto built = std::chrono::steady_clock::now();
        engine.reset();
        const auto gone = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(built - start).count());
        teardown += std::chrono::duration<double>(gone - built).count();
    }
    state.counters["ropes"] = static_cast<double>(state.range(0));
    state.counters["teardown_ms"] = 1000.0 * teardown / static_cast<double>(state.iterations());
    vl::Input::Reset();
    vl::Prefs::Close();
}
BENCHMARK(ZiplineLevelStart)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

VL_BENCHMARK_QUIET_MAIN()
