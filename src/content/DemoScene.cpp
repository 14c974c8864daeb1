#include "content/DemoScene.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace vl::content {

VL_FIELDS(Spinner, speed, angle)
VL_FIELDS(Shuttle, speed, period, direction, turns)
VL_OPERATIONS(Shuttle, Turn)
VL_FIELDS(Blinker, interval, lit, toggles)
VL_FIELDS(Wanderer, speed, retargetTime, range, target)
VL_OPERATIONS(Wanderer, Retarget)
VL_FIELDS(Rover, speed, steer, jumping, jumps)
VL_FIELDS(Fountain, every, lifetime, spawned)
VL_OPERATIONS(Fountain, Emit)
VL_FIELDS(Spark, rise, age)

void Spinner::OnFrame() {
    angle = Mathf::Repeat(angle + speed * Time::Delta(), 360.0f);
    transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
}

void Shuttle::OnStart() { ScheduleRepeating("Turn", period, period); }

void Shuttle::OnFrame() {
    transform().Translate({static_cast<float>(direction) * speed * Time::Delta(), 0.0f, 0.0f}, Space::World);
}

void Shuttle::Turn() {
    direction = -direction;
    ++turns;
}

void Blinker::OnStart() { StartRoutine(Blink()); }

Routine Blinker::Blink() {
    for (;;) {
        co_await Wait(interval);
        lit = !lit;
        ++toggles;
        if (Transform* lamp = transform().Find("Lamp")) lamp->entity().SetActive(lit);
    }
}

void Wanderer::OnStart() {
    Retarget();
    ScheduleRepeating("Retarget", retargetTime, retargetTime);
}

void Wanderer::OnFrame() {
    transform().SetPosition(Vector3::MoveTowards(transform().position(), target, speed * Time::Delta()));
}

void Wanderer::Retarget() { target = {Random::Range(-range, range), 0.0f, Random::Range(-range, range)}; }

void Rover::OnFrame() {
    steer = Input::AxisRaw("Horizontal");
    jumping = Input::Button("Jump");
    if (Input::ButtonDown("Jump")) ++jumps;
    transform().Translate({steer * speed * Time::Delta(), 0.0f, 0.0f}, Space::World);
}

void Fountain::OnStart() { ScheduleRepeating("Emit", every, every); }

void Fountain::Emit() {
    if (Entity* spark = Spawn("DemoSpark", transform().position())) {
        ++spawned;
        Destroy(*spark, lifetime);
    }
}

void Spark::OnFrame() {
    age += Time::Delta();
    transform().Translate({0.0f, rise * Time::Delta(), 0.0f}, Space::World);
}

namespace {

void BuildDemo(Scene& scene) {
    scene.CreateEntity("Spinner").Add<Spinner>();

    Entity& shuttle = scene.CreateEntity("Shuttle");
    shuttle.transform().SetPosition({-2.0f, 0.0f, 3.0f});
    shuttle.Add<Shuttle>();

    Entity& beacon = scene.CreateEntity("Beacon");
    beacon.transform().SetPosition({0.0f, 2.0f, 0.0f});
    beacon.Add<Blinker>();
    scene.CreateEntity("Lamp", &beacon.transform()).transform().SetLocalPosition({0.0f, 0.5f, 0.0f});

    scene.CreateEntity("Wanderer").Add<Wanderer>();
    scene.CreateEntity("Rover").Add<Rover>();

    Entity& fountain = scene.CreateEntity("Fountain");
    fountain.transform().SetPosition({4.0f, 0.0f, 0.0f});
    fountain.Add<Fountain>();
}

}  // namespace

void RegisterDemoScene(Engine& engine) {
    engine.templates().Register("DemoSpark", [](Entity& root) { root.Add<Spark>(); });
    engine.sceneRegistry().Register(kDemoSceneName, kDemoSceneIndex, BuildDemo);
}

}  // namespace vl::content
