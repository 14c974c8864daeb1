// 64 alerted enemies of every kind around the real player, among 500 static boxes, run through the
// engine loop: what they add to a frame (their logic, sensors, bodies and animation, against the same
// scene without them), the rays they cast per frame, the heap allocations of a frame, and the cost of
// the frame in which one of them dies into a ragdoll.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/EnemyTemplate.h"
#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewPlayer.h"
#include "support/AllocationCounter.h"
#include "support/QuietMain.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemies = 64;
constexpr int kBoxes = 500;
constexpr int kWarmUpFrames = 120;

std::string PrefsPath() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/vl-bench-enemies.db";
}

// 500 one-metre boxes on a 5 m grid over 110 x 90 m around the player, the enemies between them on
// rings 6 to 20 m out, every kind in turn.
void BuildField(Scene& scene, bool withEnemies) {
    content::AddSun(scene);
    content::AddBlock(scene, "Floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, Color::white());
    for (int i = 0; i < kBoxes; ++i) {
        const float x = static_cast<float>(i % 25 - 12) * 5.0f;
        const float z = static_cast<float>(i / 25 - 10) * 5.0f + 2.5f;
        content::AddBlock(scene, "Box", {x, 0.5f, z}, Vector3::one(), Color::white(), "Wall");
    }
    Entity* player = Spawn(content::kPlayerTemplateName, {2.5f, 1.05f, 0.0f});
    content::AddRunFlow(scene, player);
    if (!withEnemies) return;
    for (int i = 0; i < kEnemies; ++i) {
        const float ring = 6.0f + static_cast<float>(i % 8) * 2.0f;
        const float angle = static_cast<float>(i) * 360.0f / kEnemies * Mathf::Deg2Rad;
        const Vector3 at{2.5f + ring * std::sin(angle), 0.0f, ring * std::cos(angle)};
        Entity* e = Spawn(content::kEnemyKindNames[i % 6], at, Quaternion::Euler(0.0f, angle * Mathf::Rad2Deg + 180.0f, 0.0f));
        if (e != nullptr) e->GetInChildren<EnemyAI>(true)->IsAlerted = true;
    }
}

struct Field {
    Engine engine;

    explicit Field(bool withEnemies) {
        Prefs::Open(PrefsPath());
        Prefs::DeleteAll();
        Time::SetScale(1.0f);
        content::RegisterAll(engine);
        engine.sceneRegistry().Register("EnemyBench", 90, [withEnemies](Scene& s) { BuildField(s, withEnemies); });
        engine.LoadNow("EnemyBench");
        // The player does not die in the middle of a measurement.
        if (NewPlayer* vitals = Scene::Find<NewPlayer>()) vitals->Health = 1.0e9f;
        engine.RunFrames(kWarmUpFrames, kFrame);
    }
    ~Field() { Prefs::Close(); }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    [[nodiscard]] std::vector<EnemyHealth*> Living() const {
        std::vector<EnemyHealth*> all;
        Scene::FindAll<EnemyHealth>(all);
        std::erase_if(all, [](const EnemyHealth* h) { return h->Dead; });
        return all;
    }
};

// One whole frame of the scene; the difference between the two is what the enemies cost.
void FrameWithoutEnemies(benchmark::State& state) {
    Field field(false);
    for (auto _ : state) field.engine.Frame(kFrame);
}
BENCHMARK(FrameWithoutEnemies)->Unit(benchmark::kMicrosecond)->Iterations(600);

void FrameWith64AlertedEnemies(benchmark::State& state) {
    Field field(true);
    std::uint64_t maxRays = 0, rays = 0;
    std::size_t allocations = 0, maxAllocations = 0;
    int allocatingFrames = 0;
    for (auto _ : state) {
        const std::uint64_t raysBefore = Physics::RayCount();
        const std::size_t allocsBefore = bench::Allocations();
        field.engine.Frame(kFrame);
        const std::uint64_t r = Physics::RayCount() - raysBefore;
        const std::size_t a = bench::Allocations() - allocsBefore;
        rays += r;
        maxRays = std::max(maxRays, r);
        allocations += a;
        maxAllocations = std::max(maxAllocations, a);
        allocatingFrames += a > 0 ? 1 : 0;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["enemies_alive"] = static_cast<double>(field.Living().size());
    state.counters["rays_per_frame"] = static_cast<double>(rays) / frames;
    state.counters["rays_max_frame"] = static_cast<double>(maxRays);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocs_max_frame"] = static_cast<double>(maxAllocations);
    state.counters["allocating_frames"] = allocatingFrames;
}
BENCHMARK(FrameWith64AlertedEnemies)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Each iteration kills one more enemy just before a frame and times that frame alone; the counters
// give the frame just before it and the mean extra the death adds to its frame over that one. At 60
// frames a second one frame in six holds no physics step, so both timed frames are the two that follow
// such a frame: each holds one step, and the difference is the death's alone.
void FrameInWhichAnEnemyDies(benchmark::State& state) {
    Field field(true);
    std::vector<EnemyHealth*> living = field.Living();
    double before = 0.0, extra = 0.0;
    std::vector<double> extras;
    extras.reserve(static_cast<std::size_t>(state.max_iterations));
    int unevenSteps = 0;
    std::size_t next = 0;
    const auto timed = [&field] {
        const auto t0 = std::chrono::steady_clock::now();
        field.engine.Frame(kFrame);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    };
    for (auto _ : state) {
        state.PauseTiming();
        field.engine.RunFrames(2, kFrame);
        while (field.engine.PhysicsStepsLastFrame() != 0) field.engine.Frame(kFrame);
        const double steady = timed();
        const int steadySteps = field.engine.PhysicsStepsLastFrame();
        before += steady;
        while (next < living.size() && (living[next]->Dead || !living[next]->entity().activeInHierarchy())) ++next;
        if (next < living.size()) living[next++]->GetDamage(1.0e6f);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        field.engine.Frame(kFrame);
        extras.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() - steady);
        extra += extras.back();
        unevenSteps += field.engine.PhysicsStepsLastFrame() != steadySteps ? 1 : 0;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_before_us"] = before / n;
    state.counters["death_extra_us"] = extra / n;
    // The median of the same differences: one frame disturbed by the machine moves it little.
    std::nth_element(extras.begin(), extras.begin() + static_cast<std::ptrdiff_t>(extras.size() / 2), extras.end());
    state.counters["death_extra_median_us"] = extras.empty() ? 0.0 : extras[extras.size() / 2];
    state.counters["uneven_step_pairs"] = unevenSteps;  // pairs whose two frames stepped unequally; 0 expected
}
BENCHMARK(FrameInWhichAnEnemyDies)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
