// One frame of the player alone: every movement component, its sensors and the physics step they ride on.
#include <benchmark/benchmark.h>

#include "content/PlayerTemplate.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {

void PlayerFrame(benchmark::State& state) {
    vl::Physics::ResetSettings();
    vl::Input::Reset();
    vl::Engine engine;
    vl::Input::Install(engine);
    vl::content::RegisterPlayerTemplate(engine);
    vl::Entity& floor = engine.scene().CreateEntity("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.Add<vl::BoxCollider>().size = {400.0f, 1.0f, 4000.0f};
    vl::Spawn(vl::content::kPlayerTemplateName, {0.0f, 1.0f, -1900.0f});
    // Running and turning a little, so the drive, multiplier, look and animation paths all work.
    vl::Input::FeedAxis("Vertical", 1.0f, vl::InputFeed::Scripted);
    vl::Input::FeedAxis("Mouse X", 0.05f, vl::InputFeed::Scripted);
    engine.RunFrames(60, 1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetLabel("us per frame = real time");
    vl::Input::Reset();
}
BENCHMARK(PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
