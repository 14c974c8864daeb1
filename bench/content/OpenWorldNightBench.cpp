// The open world at night in a fight: the city after its night switch, 64 alerted enemies of every kind
// around the player at the plaza, 128 pickups about the map and an attack helicopter overhead. Each
// iteration is one whole headless game frame (logic and physics), timed on its own, so the counters give
// its percentiles, its worst and how many went over a 60 Hz frame, by the clock and in this thread's
// processor time. A shorter run times every tick and prints the frame split by owner. At moments of the
// fight our physics world is copied into stock Bullet and both step on from the same state, ours with
// everything it does around Bullet's step, so their ratio is what our layer costs.
//
// Enemies that die (the exploding kind does by itself) are replaced and a helicopter that leaves is
// sent again, between frames, so the fight keeps its size for the whole run.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BareTwin.h"
#include "FrameSplit.h"
#include "content/Content.h"
#include "content/EnemyTemplate.h"
#include "content/HelicopterTemplate.h"
#include "content/OpenWorldScene.h"
#include "enemies/AttackHelicopter.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "flow/Levelmanager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewPlayer.h"
#include "support/QuietMain.h"
#include "world/AmmoBox.h"
#include "world/SpawnManager.h"

namespace vl {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemies = 64;
constexpr int kPickups = 128;
constexpr int kWarmUpFrames = 180;
constexpr int kTopUpPeriod = 300;     // frames between replacing the dead
constexpr int kTwinPeriod = 1200;     // frames between copies of the world into stock Bullet
constexpr int kTwinWarmUpSteps = 20;  // untimed steps of both after the copy: pairs and trees settle
constexpr int kTwinSteps = 10;
constexpr float kFrameBudgetMs = 16.7f;

std::string PrefsPath() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/vl-bench-night.db";
}

// The night counts of the passes make 128 pickups: 10 + 2 x 16 ammunition, 2 x 22 money, 3 x 14 gold.
void SetNightPickups(SpawnManager& d) {
    d.numberofAmmoBoxinBuilding = 10;
    d.numberofAmmoBox = 16;
    d.numberofMoneyInBuilding = 10;
    d.numberofMoney = 22;
    d.numberofGold = 14;
    d.TimePerDay = 1.0e6f;  // it stays night for the whole measure
}

struct NightFight {
    Engine engine;
    Entity* player = nullptr;
    int enemies = 0;  // kept fighting round the player
    int spawnedEnemies = 0;

    explicit NightFight(int enemies) : enemies(enemies) {
        Prefs::Open(PrefsPath());
        Prefs::DeleteAll();
        Time::SetScale(1.0f);
        Physics::ResetSettings();
        Random::SetSeed(5);
        Input::Reset();
        Input::Install(engine);
        content::RegisterAll(engine);
        const SceneDefinition* city = engine.sceneRegistry().Find(content::kOpenWorldSceneIndex);
        SceneBuilder build = city != nullptr ? city->build : SceneBuilder{};
        engine.sceneRegistry().Register("NightFight", 92, [build](Scene& s) {
            if (build) build(s);
            if (SpawnManager* d = s.FindComponent<SpawnManager>()) SetNightPickups(*d);
        });
        if (!engine.LoadNow("NightFight")) return;
        engine.RunFrames(2, kFrame);
        SpawnManager* d = Scene::Find<SpawnManager>();
        if (d == nullptr) return;
        d->isDay = false;
        d->SwitchNight();
        player = Scene::Find<Levelmanager>()->PlayerMovement.Get();
        if (NewPlayer* vitals = Scene::Find<NewPlayer>()) vitals->Health = 1.0e9f;
        TopUp();
        // The game makes its sounds in the menu's idle frames before a fight first plays them.
        while (AudioClip::MakeNextPending()) {
        }
        engine.RunFrames(kWarmUpFrames, kFrame);
    }
    ~NightFight() {
        Input::Reset();
        Prefs::Close();
    }
    NightFight(const NightFight&) = delete;
    NightFight& operator=(const NightFight&) = delete;

    [[nodiscard]] bool ready() const { return player != nullptr; }

    // Living enemies switched on near the player.
    [[nodiscard]] int Fighting(bool alertedOnly) const {
        std::vector<EnemyAI*> all;
        Scene::FindAll<EnemyAI>(all);
        const Vector3 at = player->transform().position();
        int n = 0;
        for (const EnemyAI* ai : all) {
            const EnemyHealth* h = ai->entity().Get<EnemyHealth>();
            if (h == nullptr || h->Dead || Vector3::Distance(ai->transform().position(), at) > 40.0f) continue;
            n += !alertedOnly || ai->IsAlerted ? 1 : 0;
        }
        return n;
    }

    // The fight back to its size: enemies on rings 8 to 26 m round the player, a helicopter overhead.
    void TopUp() {
        const Vector3 at = player->transform().position();
        for (int missing = enemies - Fighting(false); missing > 0; --missing) {
            const int i = spawnedEnemies++;
            const float ring = 8.0f + static_cast<float>(i % 10) * 2.0f;
            const float angle = static_cast<float>(i) * 137.5f;
            const Vector3 flat{at.x + ring * std::sin(angle * Mathf::Deg2Rad), 0.0f,
                               at.z + ring * std::cos(angle * Mathf::Deg2Rad)};
            Hit ground;
            const float ground_y = Physics::Raycast({flat.x, at.y + 1.5f, flat.z}, Vector3::down(), ground, 20.0f)
                                       ? ground.point.y
                                       : at.y - 1.05f;
            Entity* e = Spawn(content::kEnemyKindNames[i % 6], {flat.x, ground_y, flat.z},
                              Quaternion::Euler(0.0f, angle + 180.0f, 0.0f));
            if (e != nullptr)
                if (EnemyAI* ai = e->GetInChildren<EnemyAI>(true)) ai->IsAlerted = true;
        }
        if (Scene::Find<AttackHelicopter>() == nullptr)
            Spawn(content::kAttackHelicopterTemplate, {at.x + 30.0f, at.y + 15.0f, at.z - 20.0f});
    }

    [[nodiscard]] static int Pickups() {
        std::vector<AmmoBox*> all;
        Scene::FindAll<AmmoBox>(all);  // the pool's waiting copies are off
        return static_cast<int>(all.size());
    }
};

// This thread's processor time: other programs on a busy machine do not add to it, as they do to the clock.
double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1.0e6 + static_cast<double>(t.tv_nsec) / 1.0e3;
}

int CountOver(const std::vector<double>& us, double limitUs) {
    return static_cast<int>(std::count_if(us.begin(), us.end(), [limitUs](double v) { return v > limitUs; }));
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// CPU microseconds of `steps` of our world's own fixed steps, with no game logic between them, after
// `warmUp` untimed ones: as many as the copy gets, so both are timed at the same point after it.
double TimeOurSteps(PhysicsWorld& world, int warmUp, int steps, float dt) {
    double t0 = 0.0;
    for (int s = 0; s < warmUp + steps; ++s) {
        if (s == warmUp) t0 = bench::ThreadCpuMicros();
        world.BeginFixedStep();
        world.FixedStep(dt);
    }
    return bench::ThreadCpuMicros() - t0;
}

// range(0): enemies kept fighting round the player (0: the night city, its pickups and the helicopter);
// range(1): 1 to split each frame by owner.
void NightFrame(benchmark::State& state) {
    NightFight fight(static_cast<int>(state.range(0)));
    if (!fight.ready()) {
        state.SkipWithError("the open world did not load");
        return;
    }
    PhysicsWorld& physics = PhysicsWorld::Current();
    std::vector<double> frameUs, frameCpuUs;
    frameUs.reserve(static_cast<std::size_t>(state.max_iterations));
    frameCpuUs.reserve(static_cast<std::size_t>(state.max_iterations));
    std::optional<bench::FrameSplit> split;
    if (state.range(1) != 0) split.emplace(fight.engine.scene());
    double oursUs = 0.0, bareUs = 0.0;
    int comparedSteps = 0, missingJoints = 0;
    int minFighting = fight.enemies, minAlerted = fight.enemies;
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double cpu0 = ThreadCpuUs();
        fight.engine.Frame(kFrame);
        frameCpuUs.push_back(ThreadCpuUs() - cpu0);
        frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (split) split->EndFrame(frameUs.back());
        if (++frame % kTopUpPeriod != 0) continue;
        state.PauseTiming();
        minFighting = std::min(minFighting, fight.Fighting(false));
        minAlerted = std::min(minAlerted, fight.Fighting(true));
        if (frame % kTwinPeriod == 0) {
            // The same bodies in the same state: copied into stock Bullet, then each world steps on.
            PhysicsWorld::Impl& ours = physics.impl();
            bench::BareTwin twin(ours.world, &ours.filter);
            oursUs += TimeOurSteps(physics, kTwinWarmUpSteps, kTwinSteps, Time::FixedDelta());
            twin.TimeSteps(kTwinWarmUpSteps, Time::FixedDelta());
            bareUs += twin.TimeSteps(kTwinSteps, Time::FixedDelta());
            comparedSteps += kTwinSteps;
            missingJoints = std::max(missingJoints, twin.missingJoints);
        }
        fight.TopUp();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(frameUs.size());
    double total = 0.0;
    for (double us : frameUs) total += us;
    const double oursPerStep = comparedSteps > 0 ? oursUs / comparedSteps : 0.0;
    const double barePerStep = comparedSteps > 0 ? bareUs / comparedSteps : 0.0;
    state.counters["frame_mean_us"] = total / frames;
    state.counters["frame_p50_us"] = Percentile(frameUs, 0.50);
    state.counters["frame_p99_us"] = Percentile(frameUs, 0.99);
    state.counters["frame_max_us"] = *std::max_element(frameUs.begin(), frameUs.end());
    state.counters["frames_over_16_7ms"] = CountOver(frameUs, kFrameBudgetMs * 1000.0);
    state.counters["cpu_p99_us"] = Percentile(frameCpuUs, 0.99);
    state.counters["cpu_max_us"] = *std::max_element(frameCpuUs.begin(), frameCpuUs.end());
    state.counters["cpu_over_16_7ms"] = CountOver(frameCpuUs, kFrameBudgetMs * 1000.0);
    state.counters["physics_us_per_step"] = oursPerStep;
    state.counters["bare_us_per_step"] = barePerStep;
    state.counters["physics_vs_bare"] = barePerStep > 0.0 ? oursPerStep / barePerStep : 0.0;
    state.counters["bare_missing_joints"] = missingJoints;
    state.counters["bodies"] = physics.BodyCount();
    state.counters["colliders"] = physics.ColliderCount();
    state.counters["entities"] = static_cast<double>(fight.engine.scene().EntityCount());
    // Listed for their hooks, active or not: each is visited every frame.
    state.counters["frame_ticked"] = static_cast<double>(fight.engine.scene().FrameTickedCount());
    state.counters["after_frame_ticked"] = static_cast<double>(fight.engine.scene().AfterFrameTickedCount());
    state.counters["fighting_min"] = minFighting;
    state.counters["alerted_min"] = minAlerted;
    state.counters["pickups"] = NightFight::Pickups();
    if (split) split->Print("NightFrame, 64 enemies");
}
// range(1) 1: each tick timed and the frame split by owner, in a shorter run of its own, since the timing
// itself costs.
BENCHMARK(NightFrame)->Args({0, 0})->Args({kEnemies, 0})->Unit(benchmark::kMicrosecond)->Iterations(36000);
BENCHMARK(NightFrame)->Args({kEnemies, 1})->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
