// A grenade going off among 64 ragdoll limbs: the frame it detonates in (its sound, removal, the real
// blast effect spawned, 64 bodies thrown), with and without the effect, beside the same frame without
// a blast; a frame of the blast's push while the limbs fly and the push alone; the heap allocations
// of each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/Content.h"
#include "content/ProjectileTemplates.h"
#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/combat/ExplosionKnoackback.h"
#include "player/combat/Grenade.h"
#include "support/AllocationCounter.h"
#include "support/QuietMain.h"

namespace vl {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr int kLimbs = 64;

struct Yard {
    Engine engine;
    std::vector<Rigidbody*> limbs;
    std::vector<Vector3> homes;

    Yard() {
        content::RegisterAll(engine);
        Scene& scene = engine.scene();
        content::AddAudioManager(scene);
        Entity& ground = scene.CreateEntity("Ground");
        ground.SetTag("Wall");
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.Add<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        // Four rings of sixteen limbs, 1.5 to 4.5 m from the blast: every one inside it.
        for (int i = 0; i < kLimbs; ++i) {
            const float a = static_cast<float>(i % 16) * 0.3926991f;
            const float ring = 1.5f + static_cast<float>(i / 16);
            Entity& limb = scene.CreateEntity("Limb");
            limb.SetTag("RagdollColliders");
            homes.emplace_back(std::cos(a) * ring, 0.15f, std::sin(a) * ring);
            limb.transform().SetPosition(homes.back());
            limb.Add<BoxCollider>().size = {0.3f, 0.3f, 0.6f};
            Rigidbody& rb = limb.Add<Rigidbody>();
            rb.mass = 3.0f;
            limbs.push_back(&rb);
        }
        Frame();
    }

    void Frame() { engine.RunFrames(1, kStep); }

    // The limbs back at rest where they started, and no blast left from the last round.
    void Reset() {
        for (size_t i = 0; i < limbs.size(); ++i) {
            limbs[i]->transform().SetPositionAndRotation(homes[i], Quaternion::identity());
            limbs[i]->SetVelocity(Vector3::zero());
            limbs[i]->SetAngularVelocity(Vector3::zero());
        }
        while (Entity* blast = Scene::Find(content::kExplosionTemplate)) engine.scene().DestroyNow(*blast);
        Frame();
    }

    // A grenade touching the ground, so it goes off in the next frame's step.
    Ref<Entity> Arm(bool withEffect) {
        Entity* g = Spawn(content::kGrenadeTemplate, {0.0f, 0.065f, 0.0f});
        if (!withEffect) g->Get<Grenade>()->explosion.clear();
        g->Get<Rigidbody>()->SetVelocity({0.0f, -1.0f, 0.0f});
        return *g;
    }
};

// The timed frame is the detonation's when `after` is 0, else `after` frames later.
void RunBlast(benchmark::State& state, bool withEffect, bool grenade, int after) {
    Yard yard;
    int lead = 0;  // untimed frames before the detonation's: the same every round
    for (int i = 0; i < 3; ++i) {  // warm-up: lists sized, clips and templates touched
        yard.Reset();
        const Ref<Entity> item = yard.Arm(true);
        for (lead = 0; item && lead < 15; ++lead) yard.Frame();
        --lead;
        for (int f = 0; f < 15; ++f) yard.Frame();
    }
    lead += after;
    state.counters["lead"] = lead;
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        yard.Reset();
        Ref<Entity> item;
        if (grenade) item = yard.Arm(withEffect);
        for (int f = 0; f < lead; ++f) yard.Frame();
        const std::size_t before = bench::Allocations();
        state.ResumeTiming();
        yard.Frame();
        state.PauseTiming();
        allocations += bench::Allocations() - before;
        if (grenade && after == 0 && item) {
            state.SkipWithError("the grenade did not go off");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_DetonationFrame(benchmark::State& state) { RunBlast(state, true, true, 0); }
void BM_DetonationFrameWithoutEffect(benchmark::State& state) { RunBlast(state, false, true, 0); }
void BM_PushFrame(benchmark::State& state) { RunBlast(state, true, true, 3); }
// The detonation's frame of the same scene with no grenade: the limbs resting on the ground.
void BM_FrameWithoutBlast(benchmark::State& state) { RunBlast(state, true, false, 0); }

// One physics step's push of the blast volume on 64 limbs inside it, without the rest of the step.
void BM_PushOn64Limbs(benchmark::State& state) {
    Yard yard;
    Entity& blast = yard.engine.scene().CreateEntity("Blast");
    SphereCollider& sphere = blast.Add<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = Grenade::kGrenadeRadius;
    ExplosionKnoackback& push = blast.Add<ExplosionKnoackback>();
    std::vector<Collider*> inside;
    for (Rigidbody* limb : yard.limbs) inside.push_back(limb->entity().Get<Collider>());
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        for (Collider* c : inside) push.OnTriggerStay(*c);
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DetonationFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetonationFrameWithoutEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutBlast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushOn64Limbs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
