// The frame in which a punch of the real player lands on 16 enemies standing in its reach (each with a
// body and a ragdoll piece the volume touches), and the heap allocations of a blow once warmed up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "content/PhysicsLayers.h"
#include "content/PlayerTemplate.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/PlayerAttack.h"
#include "support/AllocationCounter.h"
#include "support/BenchEnemy.h"
#include "support/QuietMain.h"

namespace vl {
namespace {

constexpr float kStep = 0.0201f;  // a frame a little over the physics step: every frame holds one step
constexpr int kEnemies = 16;

using bench::BenchEnemy;

struct Crowd {
    Engine engine;
    PlayerAttack* attack = nullptr;
    std::vector<BenchEnemy*> enemies;

    Crowd() {
        Prefs::Open((std::filesystem::temp_directory_path() / "vl-bench-melee-prefs.db").string());
        Physics::ResetSettings();
        Input::Reset();
        Input::Install(engine);
        content::ApplyPhysicsLayers();
        content::RegisterPlayerTemplate(engine);
        Scene& scene = engine.scene();
        Entity& floor = scene.CreateEntity("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.Add<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        Entity* player = Spawn(content::kPlayerTemplateName, {0.0f, 1.0f, 0.0f});
        attack = player->GetInChildren<PlayerAttack>(true);
        // Thin kinematic enemies in a fan 0.5 to 1.3 m ahead of the eye, all inside the punch.
        for (int i = 0; i < kEnemies; ++i) {
            const float x = -0.35f + 0.7f * static_cast<float>(i % 4) / 3.0f;
            const float z = 0.5f + 0.8f * static_cast<float>(i / 4) / 3.0f;
            Entity& enemy = scene.CreateEntity("Enemy");
            enemy.SetTag("enemy");
            enemy.transform().SetPosition({x, 1.0f, z});
            enemies.push_back(&enemy.Add<BenchEnemy>());
            CapsuleCollider& capsule = enemy.Add<CapsuleCollider>();
            capsule.radius = 0.04f;
            capsule.height = 1.8f;
            enemy.Add<Rigidbody>().isKinematic = true;
            Entity& arm = scene.CreateEntity("Arm", &enemy.transform());
            arm.SetTag("enemyragdoll");
            arm.transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
            arm.Add<BoxCollider>().size = {0.04f, 0.3f, 0.04f};
            arm.Add<Rigidbody>().isKinematic = true;
        }
        engine.RunFrames(30, kStep);
    }
    ~Crowd() {
        Input::Reset();
        Prefs::Close();
    }

    // The punch's volume on for one frame, then off for the next: one blow.
    void Blow() {
        attack->StartPunch();
        engine.Frame(kStep);
    }
    void Rest() {
        attack->AfterPunch();
        engine.Frame(kStep);
    }
    [[nodiscard]] float Dealt() const {
        float total = 0.0f;
        for (const BenchEnemy* e : enemies) total += e->taken;
        return total;
    }
};

void BM_PunchFrameOn16EnemiesInReach(benchmark::State& state) {
    Crowd crowd;
    crowd.Blow();
    crowd.Rest();
    const float before = crowd.Dealt();
    std::int64_t blows = 0;
    for (auto _ : state) {
        crowd.Blow();
        state.PauseTiming();
        crowd.Rest();
        ++blows;
        state.ResumeTiming();
    }
    const float perBlow = (crowd.Dealt() - before) / static_cast<float>(blows);
    state.counters["dealt_per_blow"] = perBlow;
    state.counters["enemies_hit_per_blow"] = perBlow / 25.0f;
}
BENCHMARK(BM_PunchFrameOn16EnemiesInReach)->Unit(benchmark::kMicrosecond);

// The same frame with no blow: what the player and the crowd cost without it.
void BM_FrameWithoutBlow(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) crowd.engine.Frame(kStep);
}
BENCHMARK(BM_FrameWithoutBlow)->Unit(benchmark::kMicrosecond);

void BM_PunchAllocations(benchmark::State& state) {
    Crowd crowd;
    for (int i = 0; i < 3; ++i) {  // warm-up: the first blows size the contact and hit lists
        crowd.Blow();
        crowd.Rest();
    }
    std::size_t total = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        crowd.Blow();
        crowd.Rest();
        total += bench::Allocations() - before;
    }
    state.counters["allocations_per_blow"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PunchAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
