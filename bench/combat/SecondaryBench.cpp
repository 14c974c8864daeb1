// A use of each kind of the real player's secondary weapons among enemies: the frame of the key press
// and the frame the use takes effect (the grenade leaving the hand, the bat's volume switching on, the
// rocket's shot, the drink's boost, the grapple's yank), with the heap allocations of each once warmed
// up. The uses run in a walled yard with the repository's templates, the projectiles' own pools and
// effects included; the player and the enemies go back to their places between uses.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "content/Content.h"
#include "content/PlayerTemplate.h"
#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewPlayer.h"
#include "player/combat/SecondaryWeapons.h"
#include "support/AllocationCounter.h"
#include "support/PlayerYard.h"
#include "support/BenchEnemy.h"
#include "support/QuietMain.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kClearFrames = 200;  // a use plays out and what it launched is gone or at rest
constexpr int kEnemies = 16;
const Vector3 kPlayerStart{0.0f, 1.0f, 0.0f};

using bench::BenchEnemy;

struct Yard {
    Engine engine;
    SecondaryWeapons* weapons = nullptr;
    NewPlayer* vitals = nullptr;
    Rigidbody* playerBody = nullptr;
    std::vector<Rigidbody*> enemies;
    std::vector<Vector3> homes;

    explicit Yard(int kind) {
        bench::SetUpPlayerYard(engine, "vl-bench-secondary-prefs.db", 200.0f, 30.0f, 60.0f);
        Scene& scene = engine.scene();
        // Enemies in a field 6 to 18 m ahead, the first straight down the view for the grapple.
        for (int i = 0; i < kEnemies; ++i) {
            const float x = i == 0 ? 0.0f : -6.0f + 12.0f * static_cast<float>(i % 4) / 3.0f;
            const float z = 6.0f + 4.0f * static_cast<float>(i / 4);
            Entity& enemy = scene.CreateEntity("Enemy");
            enemy.SetTag("enemy");
            homes.emplace_back(x, 1.0f, z);
            enemy.transform().SetPosition(homes.back());
            enemy.Add<BenchEnemy>();
            CapsuleCollider& capsule = enemy.Add<CapsuleCollider>();
            capsule.radius = 0.35f;
            capsule.height = 1.8f;
            Rigidbody& body = enemy.Add<Rigidbody>();
            body.isKinematic = true;
            enemies.push_back(&body);
        }
        Entity* player = Spawn(content::kPlayerTemplateName, kPlayerStart);
        weapons = player->GetInChildren<SecondaryWeapons>(true);
        vitals = player->GetInChildren<NewPlayer>(true);
        playerBody = player->Get<Rigidbody>();
        engine.RunFrames(30, kFrame);
        Prefs::SetInt(SecondaryWeapons::kAmmoKeys[kind], 1000000);
        weapons->UpdateAmmo();
        weapons->ChangeSecondary(kind);
    }
    ~Yard() {
        Input::Reset();
        Prefs::Close();
    }
    void Press(bool down) { Input::FeedKey(SecondaryWeapons::kUseKey, down, InputFeed::Scripted); }

    // Everyone where they started and still, and a few frames to settle, so every round is the same.
    void Reset() {
        playerBody->transform().SetPositionAndRotation(kPlayerStart, Quaternion::identity());
        playerBody->SetVelocity(Vector3::zero());
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            enemies[i]->transform().SetPositionAndRotation(homes[i], Quaternion::identity());
            enemies[i]->SetVelocity(Vector3::zero());
        }
        engine.RunFrames(20, kFrame);
    }
};

using Check = std::function<bool(const Yard&)>;

// `effectAfter` frames after the press is the frame the use takes effect; 0 times the press itself.
// `took` tells, after the timed frame, that it held what it should. Without `press` the same frames
// run with the key untouched: the frame's cost with no use in it.
void RunUse(benchmark::State& state, int kind, int effectAfter, const Check& took, bool press = true) {
    Yard yard(kind);
    bool missed = false;
    const auto use = [&](bool timed) -> std::size_t {
        yard.Reset();
        yard.Press(press);
        for (int f = 0; f < effectAfter; ++f) {
            yard.engine.Frame(kFrame);
            if (f == 0) yard.Press(false);
        }
        const std::size_t before = bench::Allocations();
        if (timed) state.ResumeTiming();
        yard.engine.Frame(kFrame);
        if (timed) state.PauseTiming();
        const std::size_t made = bench::Allocations() - before;
        if (!took(yard)) missed = true;
        yard.Press(false);
        yard.engine.RunFrames(kClearFrames, kFrame);
        return made;
    };
    for (int i = 0; i < 3; ++i) (void)use(false);  // pools filled, clips and templates touched
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        allocations += use(true);
        state.ResumeTiming();
    }
    if (missed) state.SkipWithError("the timed frame did not hold the use");
    state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

bool InUse(const Yard& y) { return y.weapons->IsAction; }
bool Anywhere(const Yard&) { return true; }
bool Found(const std::string& name) { return Scene::Find(name) != nullptr; }

// The throw leaves 0.1 s after the key, the bat's volume comes on 0.1 s in, the rocket goes 0.8 s in,
// the drink's boost starts 1 s in and the grapple yanks 0.5 s after its cast.
void BM_FrameWithoutUse(benchmark::State& state) { RunUse(state, SecondaryWeapons::kGrenade, 0, Anywhere, false); }
void BM_ThrowPress(benchmark::State& state) { RunUse(state, SecondaryWeapons::kGrenade, 0, InUse); }
void BM_ThrowFrame(benchmark::State& state) {
    RunUse(state, SecondaryWeapons::kGrenade, 6, [](const Yard& y) { return Found(y.weapons->Grenade_Prefab); });
}
void BM_SwingPress(benchmark::State& state) { RunUse(state, SecondaryWeapons::kBat, 0, InUse); }
void BM_SwingVolumeOnFrame(benchmark::State& state) {
    RunUse(state, SecondaryWeapons::kBat, 6, [](const Yard& y) {
        const Entity* volume = y.weapons->BatAttackCollider.Get();
        return volume != nullptr && volume->activeInHierarchy();
    });
}
void BM_LaunchPress(benchmark::State& state) { RunUse(state, SecondaryWeapons::kRPG, 0, InUse); }
void BM_LaunchShotFrame(benchmark::State& state) {
    RunUse(state, SecondaryWeapons::kRPG, 48, [](const Yard& y) { return Found(y.weapons->RPG_Prefab); });
}
void BM_DrinkPress(benchmark::State& state) { RunUse(state, SecondaryWeapons::kDrink, 0, InUse); }
void BM_DrinkBoostFrame(benchmark::State& state) {
    RunUse(state, SecondaryWeapons::kDrink, 60, [](const Yard& y) { return y.vitals->IsBoost; });
}
void BM_GrappleCast(benchmark::State& state) {
    RunUse(state, SecondaryWeapons::kGrapple, 0, [](const Yard& y) { return y.weapons->col.Get() != nullptr; });
}
void BM_GrappleYankFrame(benchmark::State& state) {
    RunUse(state, SecondaryWeapons::kGrapple, 30, [](const Yard& y) {
        return !y.weapons->IsPulling && y.playerBody->velocity().sqrMagnitude() > 1.0f;
    });
}
BENCHMARK(BM_FrameWithoutUse)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_ThrowPress)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_ThrowFrame)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_SwingPress)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_SwingVolumeOnFrame)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_LaunchPress)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_LaunchShotFrame)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_DrinkPress)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_DrinkBoostFrame)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_GrappleCast)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_GrappleYankFrame)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
