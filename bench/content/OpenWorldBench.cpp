// The open world headless: building the city, and one whole game frame (logic and physics) while the
// route's input runs the player from the plaza to the highest roof, and while the player stands.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/OpenWorldScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"
#include "support/QuietMain.h"
#include "support/SwitchFrames.h"
#include "world/SpawnManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRouteFrames = 2300;  // the route's input reaches the top in about 2230

vl::InputScript RouteInput() {
    vl::InputScriptResult loaded =
        vl::InputScript::LoadFile(std::string(VL_BENCH_SOURCE_DIR) + "/src/content/world/city-route.json");
    return loaded.ok() ? std::move(loaded.script) : vl::InputScript{};
}

struct World {
    World() {
        vl::Prefs::Open((std::filesystem::temp_directory_path() / "vl-bench-world-prefs.db").string());
        vl::Prefs::DeleteAll();
        vl::Time::SetScale(1.0f);
        vl::Physics::ResetSettings();
        vl::Input::Reset();
        vl::Input::Install(engine);
        vl::content::RegisterAll(engine);
        loaded = engine.LoadNow(vl::content::kOpenWorldSceneIndex);
    }
    ~World() {
        vl::Input::Reset();
        vl::Prefs::Close();
    }
    vl::Engine engine;
    bool loaded = false;
};

// Registration, the level text read and every piece built, up to the first frame.
void CityBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        if (!world->loaded) {
            state.SkipWithError("the open world did not load");
            return;
        }
        world->engine.Frame(kFrame);
    }
    state.SetLabel("scene build and first frame");
}
BENCHMARK(CityBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void CityFrame(benchmark::State& state, bool running) {
    const vl::InputScript script = RouteInput();
    if (running && script.lastFrame() < 0) {
        state.SkipWithError("route input not found");
        return;
    }
    auto world = std::make_unique<World>();
    auto input = running ? std::make_unique<vl::ScriptedInputSource>(script) : nullptr;
    if (!world->loaded) {
        state.SkipWithError("the open world did not load");
        return;
    }
    int f = 0;
    for (auto _ : state) {
        world->engine.Frame(kFrame);
        if (running && ++f >= kRouteFrames) {
            state.PauseTiming();
            input.reset();
            world.reset();  // one engine at a time: the input layer and the store are shared
            world = std::make_unique<World>();
            input = std::make_unique<vl::ScriptedInputSource>(script);
            f = 0;
            state.ResumeTiming();
        }
    }
    state.counters["entities"] = static_cast<double>(world->engine.scene().EntityCount());
    state.SetLabel(running ? "city frame, the route run" : "city frame, standing at the plaza");
}
// The director's day/night switch in the city itself (the clear, the whole pass and the look), and the
// frame after it, in which the new population takes its first tick.
void CitySwitch(benchmark::State& state) {
    World world;
    vl::SpawnManager* director = nullptr;
    if (world.loaded) {
        world.engine.RunFrames(30, kFrame);
        director = vl::Scene::Find<vl::SpawnManager>();
    }
    if (director == nullptr) {
        state.SkipWithError("the open world did not load");
        return;
    }
    vl::bench::SwitchFrames frames;
    for (auto _ : state) {
        state.PauseTiming();
        frames.Before(world.engine, kFrame);
        state.ResumeTiming();
        director->isDay = !director->isDay;
        if (director->isDay)
            director->SwitchMorning();
        else
            director->SwitchNight();
        state.PauseTiming();
        frames.After(world.engine, kFrame);
        state.ResumeTiming();
    }
    frames.Report(state);
    state.counters["entities"] = static_cast<double>(world.engine.scene().EntityCount());
}
BENCHMARK(CitySwitch)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_CAPTURE(CityFrame, Route, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CityFrame, Standing, false)->Unit(benchmark::kMicrosecond);

}  // namespace

VL_BENCHMARK_QUIET_MAIN();
