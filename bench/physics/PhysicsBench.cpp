// Our physics layer against a bare Bullet world holding the same bodies, and the callback cost.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace vl;

// Times the engine's physics layer beside a hand-built Bullet world on two shared workloads, a
// settling pile of boxes and a field of downward rays, and then measures trigger callbacks in the
// engine alone. The position and ray helpers are pure functions of an index, so both sides get the
// same layout and the same queries. The bare world takes half extents where the colliders take
// full sizes, so a change to one side's dimensions has to be made on the other too. Building and
// teardown stay outside the timed parts.
constexpr float kDt = 0.02f;
constexpr int kBoxes = 1000;
constexpr int kSettleSteps = 100;

// Stacks ten layers of 10 by 10 unit boxes with gaps of 0.1 m sideways and 0.05 m in height, so
// the upper layers have a little way to fall. Box 234 has x = 4, z = 3 and y = 2, which puts it at
// (-0.6, 2.6, -1.7).
Vector3 BoxPosition(int i) {
    const int x = i % 10;
    const int z = (i / 10) % 10;
    const int y = i / 100;
    return {static_cast<float>(x) * 1.1f - 5.0f, 0.5f + static_cast<float>(y) * 1.05f, static_cast<float>(z) * 1.1f - 5.0f};
}

// Owns a complete Bullet world, and the member order matters. The world keeps pointers to the four
// parts declared before it, so they must outlive it. Objects are declared after shapes and so are
// destroyed first, while the shapes they point to still exist.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Set before any body is added, since Bullet gives a body the world's gravity when it joins.
    BareWorld() { world.setGravity({0, -9.81f, 0}); }
    ~BareWorld() {
        // The object list is destroyed before the world, so each object has to leave the world
        // here or the world's own destructor would reach freed memory.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void AddStaticBox(const btVector3& pos, const btVector3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        // The mask leaves out the static group, so static boxes form no pairs with one another,
        // only with moving bodies.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
    void AddBox(const btVector3& pos, const btVector3& half, float mass) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        // The body has no motion state, so Bullet takes its starting pose from this field, which
        // must be filled in before the body is constructed.
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), pos);
        info.m_linearSleepingThreshold = 0.05f;  // the same thresholds our bodies use
        info.m_angularSleepingThreshold = 0.05f;
        auto b = std::make_unique<btRigidBody>(info);
        world.addRigidBody(b.get());
        objects.push_back(std::move(b));
    }
};

// Every iteration builds a new pile, because a settled one would be cheaper to step. Only the 100
// steps are timed.
void BareBoxesSettling(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<BareWorld>();
        w->AddStaticBox({0, -0.5f, 0}, {50, 0.5f, 50});
        for (int i = 0; i < kBoxes; ++i) {
            const Vector3 p = BoxPosition(i);
            w->AddBox({p.x, p.y, p.z}, {0.5f, 0.5f, 0.5f}, 1.0f);
        }
        state.ResumeTiming();
        // With zero substeps allowed, Bullet advances by exactly the time passed in, one step per
        // call, which matches one FixedStep on the engine side.
        for (int s = 0; s < kSettleSteps; ++s) w->world.stepSimulation(kDt, 0);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    // Rate and invert together turn the step count into seconds per step: 500 steps in 0.5 s give
    // 0.001.
    state.counters["step_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSettleSteps,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void OurBoxesSettling(benchmark::State& state) {
    Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Scene& scene = engine->scene();
        Entity& floor = scene.CreateEntity("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.Add<BoxCollider>().size = {100, 1, 100};
        for (int i = 0; i < kBoxes; ++i) {
            Entity& e = scene.CreateEntity("box");
            e.transform().SetPosition(BoxPosition(i));
            e.Add<BoxCollider>();
            // A bare Bullet body has no angular damping by default, so the drag is cleared here to
            // let both piles turn alike.
            e.Add<Rigidbody>().angularDrag = 0.0f;
        }
        PhysicsWorld& world = scene.System<PhysicsWorld>();
        // Called while the timer is paused, so its cost stays out of the first timed step.
        world.Sync();
        state.ResumeTiming();
        for (int s = 0; s < kSettleSteps; ++s) world.FixedStep(kDt);
        state.PauseTiming();
        // Destroys the engine within the pause and before the next iteration creates another, so
        // two are never alive at once.
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["step_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSettleSteps,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr int kStaticBoxes = 500;
constexpr int kRays = 10000;
// range(0) = steps the world runs before the rays: 0 casts into a freshly built broadphase tree,
// whose shape follows the order objects were added in; 50 (one second) into the tree as the
// game's queries meet it, after Bullet's incremental tree optimisation has run.

Vector3 StaticBoxPosition(int i) {
    const int x = i % 25;
    const int z = i / 25;
    return {static_cast<float>(x) * 4.0f - 50.0f, static_cast<float>((i * 7) % 5), static_cast<float>(z) * 4.0f - 40.0f};
}

// The 10000 rays start once from each point of a 100 by 100 grid at 1 m spacing. At y = 10 they
// begin above every box, the highest top being at 5. Ray 1234 starts at (-16, 10, -38).
Vector3 RayOrigin(int i) { return {static_cast<float>(i % 100) - 50.0f, 10.0f, static_cast<float>((i / 100) % 100) - 50.0f}; }
// Tilts each ray by up to 0.3 in x and 0.2 in z for every unit down; ray 1 points along (0.3, -1,
// 0). The result has length one, so 50 means the same distance in both ray benchmarks.
Vector3 RayDirection(int i) {
    return Vector3{static_cast<float>((i * 13) % 7 - 3) * 0.1f, -1.0f, static_cast<float>((i * 7) % 5 - 2) * 0.1f}.normalized();
}

void BareRays(benchmark::State& state) {
    BareWorld w;
    for (int i = 0; i < kStaticBoxes; ++i) {
        const Vector3 p = StaticBoxPosition(i);
        w.AddStaticBox({p.x, p.y, p.z}, {1, 1, 1});
    }
    // Brings the bounds and pairs up to date without a step, so that range 0 can cast rays into a
    // world that has never been stepped.
    w.world.updateAabbs();
    w.world.computeOverlappingPairs();
    for (int s = 0; s < state.range(0); ++s) w.world.stepSimulation(kDt, 0);
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            const Vector3 o = RayOrigin(i);
            const Vector3 e = o + RayDirection(i) * 50.0f;
            // A new callback for each ray, because it keeps the closest hit found so far and would
            // cut the next ray short.
            btCollisionWorld::ClosestRayResultCallback cb({o.x, o.y, o.z}, {e.x, e.y, e.z});
            w.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
            hits += cb.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Comparable with the same counter in OurRays: the boxes and rays are identical, so a clear
    // gap between the shares would mean the two are not doing the same work.
    state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}

void OurRays(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    for (int i = 0; i < kStaticBoxes; ++i) {
        Entity& e = scene.CreateEntity("box");
        e.transform().SetPosition(StaticBoxPosition(i));
        e.Add<BoxCollider>().size = {2, 2, 2};
    }
    // Runs one step more than the bare loop, so even at range 0 the engine's world has stepped
    // once before the first ray.
    for (int s = 0; s <= state.range(0); ++s) scene.System<PhysicsWorld>().FixedStep(kDt);
    int hits = 0;
    Hit hit;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) hits += Physics::Raycast(RayOrigin(i), RayDirection(i), hit, 50.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}

class CountingSensor : public Component {
    VL_COMPONENT(CountingSensor)
public:
    int calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

// 200 trigger volumes and 50 bodies flying back and forth through them; range(0) = 0 leaves the
// callbacks out (triggers replaced by nothing) to show what the callbacks themselves cost.
void TriggersWithMovingBodies(benchmark::State& state) {
    const bool withTriggers = state.range(0) != 0;
    Engine engine;
    Scene& scene = engine.scene();
    // Keeps the runners level with the zones at y = 0. The setting is shared beyond this engine,
    // which is why the function ends by resetting it.
    Physics::SetGravity({0, 0, 0});
    std::vector<CountingSensor*> sensors;
    if (withTriggers) {
        for (int i = 0; i < 200; ++i) {
            Entity& e = scene.CreateEntity("zone");
            e.transform().SetPosition({static_cast<float>(i % 20) * 2.0f - 20.0f, 0, static_cast<float>(i / 20) * 2.0f - 10.0f});
            auto& box = e.Add<BoxCollider>();
            box.size = {1.5f, 1.5f, 1.5f};
            box.isTrigger = true;
            sensors.push_back(&e.Add<CountingSensor>());
        }
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 50; ++i) {
        Entity& e = scene.CreateEntity("runner");
        // Five runners start in each of the ten rows of zones, 0.3 m apart.
        e.transform().SetPosition({-20.0f + static_cast<float>(i % 5) * 0.3f, 0, static_cast<float>(i / 5) * 2.0f - 10.0f});
        e.Add<SphereCollider>().radius = 0.3f;
        Rigidbody& rb = e.Add<Rigidbody>();
        rb.SetVelocity({8.0f + static_cast<float>(i % 3), 0, 0});
        bodies.push_back(&rb);
    }
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    int step = 0;
    for (auto _ : state) {
        // Turns the runners round every 200 steps, or 4 s. At 8 to 10 m/s that is 32 to 40 m of
        // free flight, against rows of zones about 40 m long.
        if (++step % 200 == 0)
            for (Rigidbody* rb : bodies) rb->SetVelocity(-rb->velocity());
        world.FixedStep(kDt);
    }
    long calls = 0;
    for (CountingSensor* s : sensors) calls += s->calls;
    // There is no warm-up here, so the sum covers exactly the timed steps. Without triggers the
    // sensor list is empty and the result is 0.
    state.counters["callbacks_per_step"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    Physics::ResetSettings();
}

// The count is fixed at five, since each iteration also builds and destroys 1000 boxes off the
// clock.
BENCHMARK(BareBoxesSettling)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OurBoxesSettling)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BareRays)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(OurRays)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(TriggersWithMovingBodies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
