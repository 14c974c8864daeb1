// Heap allocations of a steady-state physics step: global operator new is replaced and Bullet's
// aligned allocator is routed through a counter, so both our side and Bullet's are seen.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/AllocationCounter.h"
#include "support/QuietMain.h"

namespace {
// Counts the heap allocations of one physics step in a scene that has warmed up, keeping operator
// new and Bullet apart. The benchmark installs the counting allocator, builds zones, runners and
// crates, then takes 400 unmeasured steps. Each measured step reads both counters before and after
// and adds the differences to two totals, which are divided by the number of steps at the end. The
// Bullet hooks go straight to malloc and free, so a request from Bullet raises this counter and
// not the one for operator new.
std::atomic<std::size_t> g_bulletAllocations{0};

void* CountedBulletAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// Has to stay the partner of the malloc in CountedBulletAlloc, because Bullet returns here the
// blocks it got there.
void BulletFree(void* p) { std::free(p); }
}  // namespace


namespace vl {
namespace {

constexpr float kDt = 0.02f;

// Sits on zones, runners and crates alike, so the measured step includes delivering both trigger
// and collision callbacks.
class Sensor : public Component {
    VL_COMPONENT(Sensor)
public:
    int calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
    void OnCollisionEnter(const Contact&) override { ++calls; }
    void OnCollisionStay(const Contact&) override { ++calls; }
    void OnCollisionExit(const Contact&) override { ++calls; }
};

// Runners crossing trigger volumes back and forth (pairs begin and end every few steps), boxes
// resting on a floor (collision stay with contact points) and a ray or two per step.
void SteadyStatePhysicsStep(benchmark::State& state) {
    // Set before the engine exists, so the blocks Bullet takes for this world come from and go
    // back to the same pair of functions.
    btAlignedAllocSetCustom(&CountedBulletAlloc, &BulletFree);
    Log::SetEcho(false);
    Engine engine;
    Scene& scene = engine.scene();
    Entity& floor = scene.CreateEntity("floor");
    floor.transform().SetPosition({0, -3.5f, 0});
    floor.Add<BoxCollider>().size = {60, 1, 60};
    for (int i = 0; i < 40; ++i) {
        Entity& e = scene.CreateEntity("zone");
        e.transform().SetPosition({static_cast<float>(i % 10) * 2.0f - 10.0f, 0, static_cast<float>(i / 10) * 2.0f});
        auto& box = e.Add<BoxCollider>();
        box.size = {1.5f, 1.5f, 1.5f};
        box.isTrigger = true;
        e.Add<Sensor>();
    }
    std::vector<Rigidbody*> runners;
    for (int i = 0; i < 12; ++i) {
        Entity& e = scene.CreateEntity("runner");
        e.transform().SetPosition({-12.0f, 0, static_cast<float>(i % 4) * 2.0f});
        e.Add<SphereCollider>().radius = 0.3f;
        e.Add<Sensor>();
        Rigidbody& rb = e.Add<Rigidbody>();
        // With gravity the runners would drop to the floor, whose top is at y = -3, and miss the
        // zones, which reach down only to -0.75.
        rb.useGravity = false;
        // Three runners share each lane at 6, 7 and 8 m/s: runners 0, 4 and 8 are all at z = 0.
        rb.SetVelocity({6.0f + static_cast<float>(i % 3), 0, 0});
        runners.push_back(&rb);
    }
    for (int i = 0; i < 20; ++i) {
        Entity& e = scene.CreateEntity("crate");
        e.transform().SetPosition({static_cast<float>(i % 5) * 1.5f, -2.5f, static_cast<float>(i / 5) * 1.5f + 12.0f});
        e.Add<BoxCollider>();
        e.Add<Sensor>();
        e.Add<Rigidbody>();
    }
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    int step = 0;
    Hit hit;
    auto one = [&] {
        // The count runs on from the warm-up into the measured steps, so the runners turn at steps
        // 100 to 400 unmeasured and next at step 500.
        if (++step % 100 == 0)
            for (Rigidbody* rb : runners) rb->SetVelocity(-rb->velocity());
        world.FixedStep(kDt);
        benchmark::DoNotOptimize(Physics::Raycast({0, 5, 13}, {0, -1, 0}, hit, 20.0f));
    };
    for (int i = 0; i < 400; ++i) one();  // every pair seen once, buffers at their working size
    std::size_t ours = 0;
    std::size_t bullet = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        const std::size_t bulletBefore = g_bulletAllocations.load(std::memory_order_relaxed);
        one();
        ours += bench::Allocations() - before;
        bullet += g_bulletAllocations.load(std::memory_order_relaxed) - bulletBefore;
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(ours) / steps;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bullet) / steps;
}
BENCHMARK(SteadyStatePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
