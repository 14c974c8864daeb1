/*
 * Registers the spark template and a demo scene whose builder creates its entities in code,
 * without a level file.
 */
#include "content/DemoScene.h"

#include "demo/Blinker.h"
#include "demo/Fountain.h"
#include "demo/Rover.h"
#include "demo/Shuttle.h"
#include "demo/Spark.h"
#include "demo/Spinner.h"
#include "demo/Wanderer.h"

namespace vl::content {
namespace {

void BuildDemo(Scene& scene) {
    scene.CreateEntity("Spinner").Add<Spinner>();

    Entity& shuttle = scene.CreateEntity("Shuttle");
    shuttle.transform().SetPosition({-2.0f, 0.0f, 3.0f});
    shuttle.Add<Shuttle>();

    Entity& beacon = scene.CreateEntity("Beacon");
    beacon.transform().SetPosition({0.0f, 2.0f, 0.0f});
    beacon.Add<Blinker>();
    // Parented to the beacon, so the offset is local: 0.5 above the beacon's height of 2 puts the
    // lamp at world height 2.5, and it moves with the beacon.
    scene.CreateEntity("Lamp", &beacon.transform()).transform().SetLocalPosition({0.0f, 0.5f, 0.0f});

    scene.CreateEntity("Wanderer").Add<Wanderer>();
    scene.CreateEntity("Rover").Add<Rover>();

    Entity& fountain = scene.CreateEntity("Fountain");
    fountain.transform().SetPosition({4.0f, 0.0f, 0.0f});
    fountain.Add<Fountain>();
}

}  // namespace

void RegisterDemoScene(Engine& engine) {
    // The builder above places no spark itself; the template is reached by this name.
    engine.templates().Register("DemoSpark", [](Entity& root) { root.Add<Spark>(); });
    engine.sceneRegistry().Register(kDemoSceneName, kDemoSceneIndex, BuildDemo);
}

}  // namespace vl::content
