// One gun ray of the real gun (all hits up to 500 m, sorted, walked for damage and pushes) in a scene
// of 64 enemy-sized bodies along the line of fire and 500 static boxes; the same shot as a fight fires
// it, placing the game's impact on the back wall and storing a total that changes every shot; and the
// heap allocations of firing a full magazine, impacts included, once the gun has warmed up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "content/GunTemplates.h"
#include "content/ProjectileEffects.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/ImpactRing.h"
#include "player/combat/NewWeapon.h"
#include "player/combat/Timemanager.h"
#include "support/AllocationCounter.h"
#include "support/BenchEnemy.h"
#include "support/QuietMain.h"

namespace vl {
namespace {

using bench::BenchEnemy;

struct Range {
    Engine engine;
    NewWeapon* gun = nullptr;

    explicit Range(bool impacts = false) {
        Prefs::Open(std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") + "/vl-bench-shot.db");
        Scene& scene = engine.scene();
        // 500 static boxes around the line of fire; a back wall ends every ray.
        for (int i = 0; i < 500; ++i) {
            Entity& box = scene.CreateEntity("Box");
            const float x = static_cast<float>((i % 25) - 12) * 4.0f;
            const float z = static_cast<float>(i / 25) * 20.0f + 5.0f;
            box.transform().SetPosition({x == 0.0f ? 8.0f : x, 0.5f, z});
            box.Add<BoxCollider>();
            box.SetTag("Wall");
        }
        Entity& back = scene.CreateEntity("BackWall");
        back.transform().SetPosition({0.0f, 1.5f, 450.0f});
        back.transform().SetLocalScale({20.0f, 10.0f, 1.0f});
        back.Add<BoxCollider>();
        back.SetTag("Wall");
        // 64 enemy-sized kinematic bodies in a line ahead: the ray passes through every one.
        for (int i = 0; i < 64; ++i) {
            Entity& enemy = scene.CreateEntity("Enemy");
            enemy.transform().SetPosition({0.0f, 1.0f, 8.0f + static_cast<float>(i) * 6.0f});
            enemy.Add<BenchEnemy>();
            Entity& piece = scene.CreateEntity("Body", &enemy.transform());
            piece.SetTag("enemyragdoll");
            CapsuleCollider& capsule = piece.Add<CapsuleCollider>();
            capsule.radius = 0.35f;
            capsule.height = 1.8f;
            piece.Add<Rigidbody>().isKinematic = true;
        }
        Entity& shooter = scene.CreateEntity("Shooter");
        shooter.transform().SetPosition({0.0f, 1.0f, 0.0f});
        Camera& camera = shooter.Add<Camera>();
        shooter.Add<Timemanager>();  // the game's damage multiplier, as every play scene has one
        Entity& gunObject = scene.CreateEntity("BenchGun", &shooter.transform());
        gun = &gunObject.Add<NewWeapon>();
        gun->cam = camera;
        gun->MagazineSize = 30;
        if (impacts) {
            content::RegisterProjectileEffects(engine);
            gun->BulletImpact = content::kBulletImpactTemplate;
        }
        engine.RunFrames(3, 1.0f / 60.0f);
        Physics::SyncTransforms();
    }
    ~Range() { Prefs::Close(); }
};

void BM_GunRayThrough64EnemiesAmong500Boxes(benchmark::State& state) {
    Range range;
    for (auto _ : state) {
        range.gun->Shoot();
        benchmark::DoNotOptimize(range.gun->hits.data());
    }
    state.counters["hits"] = static_cast<double>(range.gun->hits.size());
}
BENCHMARK(BM_GunRayThrough64EnemiesAmong500Boxes)->Unit(benchmark::kMicrosecond);

void BM_ShotWithImpactAndChangingStoredTotal(benchmark::State& state) {
    Range range(true);
    int shot = 0;
    for (auto _ : state) {
        range.gun->currentammo = 1 + shot++ % range.gun->MagazineSize;  // the stored total differs each shot
        range.gun->Shoot();
        benchmark::DoNotOptimize(range.gun->hits.data());
    }
    state.counters["hits"] = static_cast<double>(range.gun->hits.size());
}
BENCHMARK(BM_ShotWithImpactAndChangingStoredTotal)->Unit(benchmark::kMicrosecond);

void BM_FullMagazineAllocations(benchmark::State& state) {
    Range range(true);
    // Warm-up: the first hits size the hit list, the first store opens the key, and two magazines at
    // once fill the impact ring and wrap it.
    for (int i = 0; i < 2 * range.gun->MagazineSize; ++i) range.gun->Shoot();
    const std::size_t entities = range.engine.scene().EntityCount();
    std::size_t total = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        for (int i = 0; i < range.gun->MagazineSize; ++i) range.gun->Shoot();
        total += bench::Allocations() - before;
    }
    state.counters["allocations_per_magazine"] =
        static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["new_entities"] = static_cast<double>(range.engine.scene().EntityCount() - entities);
    state.counters["impact_copies"] = static_cast<double>(
        range.engine.scene().System<ImpactRing>().CopiesOf(content::kBulletImpactTemplate));
}
BENCHMARK(BM_FullMagazineAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
