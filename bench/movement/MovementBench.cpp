// One frame of the player alone: every movement component, its sensors, sounds and the physics step
// they ride on, while it runs and turns on a floor.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/PhysicsLayers.h"
#include "content/PlayerTemplate.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace {

void PlayerFrame(benchmark::State& state) {
    vl::Prefs::Open((std::filesystem::temp_directory_path() / "vl-bench-movement-prefs.db").string());
    vl::Physics::ResetSettings();
    vl::Input::Reset();
    vl::Engine engine;
    vl::Input::Install(engine);
    vl::content::ApplyPhysicsLayers();
    vl::content::RegisterPlayerTemplate(engine);
    vl::Entity& floor = engine.scene().CreateEntity("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.Add<vl::BoxCollider>().size = {400.0f, 1.0f, 400.0f};
    // Running at about 10 m/s while turning 6 degrees a second: a circle of about 95 m round the floor's
    // centre, so the player stays grounded however many frames the run takes; drive, multiplier, look,
    // momentum turn, sensors and animation all work every frame.
    vl::Entity* player = vl::Spawn(vl::content::kPlayerTemplateName, {-95.0f, 1.0f, 0.0f});
    player->Get<vl::RigidbodyFirstPersonController>()->mouseLook.XSensitivity = 2.0f;
    vl::Input::FeedAxis("Vertical", 1.0f, vl::InputFeed::Scripted);
    vl::Input::FeedAxis("Mouse X", 0.05f, vl::InputFeed::Scripted);
    engine.RunFrames(120, 1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    const vl::Vector3 end = player->transform().position();
    if (end.y < 0.5f || end.magnitude() > 190.0f) state.SkipWithError("the player left the floor");
    state.SetLabel("us per frame = real time");
    vl::Input::Reset();
    vl::Prefs::Close();
}
BENCHMARK(PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
