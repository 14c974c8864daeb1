// The director's day/night switch in a city-sized field (clear every enemy and pickup, then the whole
// pass of the new phase), and what one copy costs spawned fresh against handed out by the pool, per
// kind the passes place; the pool pays for a kind only where it is at least 1.2 times faster.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "content/Content.h"
#include "enemies/CheckEnable.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewPlayer.h"
#include "support/QuietMain.h"
#include "support/SwitchFrames.h"
#include "world/AmmoBox.h"
#include "world/PoolManager.h"
#include "world/PooledCopy.h"
#include "world/WorldField.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string PrefsPath() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/vl-bench-world.db";
}

struct City {
    Engine engine;
    SpawnManager* director = nullptr;

    City() {
        Prefs::Open(PrefsPath());
        Prefs::DeleteAll();
        Time::SetScale(1.0f);
        content::RegisterAll(engine);
        engine.sceneRegistry().Register("WorldBench", 91, bench::BuildWorldField);
        engine.LoadNow("WorldBench");
        engine.RunFrames(30, kFrame);
        if (NewPlayer* vitals = Scene::Find<NewPlayer>()) vitals->Health = 1.0e9f;
        director = Scene::Find<SpawnManager>();
    }
    ~City() { Prefs::Close(); }
    City(const City&) = delete;
    City& operator=(const City&) = delete;
};

void DayNightSwitch(benchmark::State& state) {
    City city;
    bench::SwitchFrames frames;
    for (auto _ : state) {
        state.PauseTiming();
        frames.Before(city.engine, kFrame);
        state.ResumeTiming();
        city.director->isDay = !city.director->isDay;
        city.director->DaySwitch();
        state.PauseTiming();
        frames.After(city.engine, kFrame);
        state.ResumeTiming();
    }
    frames.Report(state);
    std::vector<AmmoBox*> pickups;
    Scene::FindAll<AmmoBox>(pickups);
    std::erase_if(pickups, [](const AmmoBox* box) { return !PooledCopy::InWorld(box->entity()); });
    state.counters["pickups"] = static_cast<double>(pickups.size());
}
BENCHMARK(DayNightSwitch)->Unit(benchmark::kMillisecond)->Iterations(40);

const char* const kKinds[] = {"Zombie",     "FastZombie",  "ExplodingZombie", "PistolEnemy",
                              "RifleEnemy", "ShovelEnemy", "AmmoBox"};

// A fresh copy: built from its template where the pass puts it.
void SpawnFresh(benchmark::State& state) {
    City city;
    const char* kind = kKinds[state.range(0)];
    state.SetLabel(kind);
    int i = 0;
    for (auto _ : state) {
        Entity* copy = Spawn(kind, {60.0f + static_cast<float>(i++ % 50), 0.0f, 0.0f});
        state.PauseTiming();
        if (copy != nullptr) DestroyNow(*copy);
        state.ResumeTiming();
    }
}
BENCHMARK(SpawnFresh)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A pooled copy as the director hands it out: reset while it waits and moved where the pass puts it, an
// enemy parked under its proximity switch as a fresh one far from the player is after its first frame.
// Between hand-outs it is stashed as a switch leaves the copies a pass did not need; with a second
// argument of 1 each copy is first switched on and run for a frame, so every reset has a used copy's
// parts and first ticks to put back.
void SpawnPooled(benchmark::State& state) {
    City city;
    const char* kind = kKinds[state.range(0)];
    const bool used = state.range(1) != 0;
    state.SetLabel(std::string(kind) + (used ? ", used" : ", parked"));
    PoolManager& pool = city.engine.scene().CreateEntity("Pools").Add<PoolManager>();
    int copies = 0;
    pool.CreatePool(kind, 16, [&copies](Entity& copy) { PooledCopy::Prepare(copy, copies++); });
    int i = 0;
    for (auto _ : state) {
        Entity* copy = pool.ReuseObject(kind, {60.0f + static_cast<float>(i++ % 50), 0.0f, 0.0f},
                                        Quaternion::identity(), 0, 0);
        state.PauseTiming();
        if (copy != nullptr) {
            if (used) {
                if (CheckEnable* proximity = copy->Get<CheckEnable>()) proximity->Enable();
                if (AmmoBox* box = copy->Get<AmmoBox>()) box->Spawn();
                city.engine.RunFrames(1, kFrame);
            }
            copy->Get<PooledCopy>()->Stash();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(SpawnPooled)->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 1}})->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
