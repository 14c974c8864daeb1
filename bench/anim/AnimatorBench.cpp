// Animator update cost per frame (one iteration is one frame): 100 bodies, each an arms-and-legs rig of 12 animated children on two layers,
// running a looping cycle with events and blending between states.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace vl {
namespace {

// Stands in for a game script on each body: the clips' "Step" events carry the same name as the
// operation registered below, so the two strings must stay equal.
class Listener : public Component {
    VL_COMPONENT(Listener)
public:
    int steps = 0;
    void Step() { ++steps; }
};

}  // namespace

VL_OPERATIONS(Listener, Step)

namespace {

constexpr int kBodies = 100;
constexpr int kBones = 12;

// The last key of each track repeats the first, so the pose has no jump where the cycle wraps.
// Both events scale with the length: a 0.6 clip has them at 0.15 and 0.45.
ClipPtr Cycle(const char* name, float length, float amplitude) {
    auto clip = std::make_shared<Clip>(name, length, true);
    for (int b = 0; b < kBones; ++b) {
        // These paths must match the names of the child entities the benchmark creates under each
        // body.
        const std::string path = "Bone" + std::to_string(b);
        clip->AddTrack(path, TrackProperty::Rotation,
                       {{0.0f, {0, 0, 0}}, {length * 0.5f, {amplitude, 10, 0}}, {length, {0, 0, 0}}},
                       Interpolation::Smooth);
        clip->AddTrack(path, TrackProperty::Position,
                       {{0.0f, {0, 0, 0}}, {length * 0.5f, {0, 0.1f, 0}}, {length, {0, 0, 0}}});
    }
    clip->AddEvent(length * 0.25f, "Step");
    clip->AddEvent(length * 0.75f, "Step");
    return clip;
}

AnimatorControllerPtr Controller() {
    auto c = std::make_shared<AnimatorController>("Bench");
    c->AddParameter("Run", ParameterType::Float);
    AnimatorLayer& base = c->AddLayer("Base");
    // The two thresholds meet at 0.5, but the benchmark feeds only 0 or 1, so exactly one of the
    // conditions holds on any frame.
    base.AddState("Walk", Cycle("walk", 1.0f, 20.0f))
        .AddTransition("Run")
        .When(ConditionMode::Greater, "Run", 0.5f)
        .Duration(0.25f);
    base.AddState("Run", Cycle("run", 0.6f, 40.0f))
        .AddTransition("Walk")
        .When(ConditionMode::Less, "Run", 0.5f)
        .Duration(0.25f);
    c->AddLayer("Upper", 0.5f).AddState("Aim", Cycle("aim", 2.0f, 5.0f));
    return c;
}

void BM_AnimatorUpdate100Bodies(benchmark::State& state) {
    Engine engine;
    // One controller serves all the bodies, while the "Run" value is set on each animator
    // separately.
    const AnimatorControllerPtr controller = Controller();
    std::vector<Animator*> animators;
    for (int i = 0; i < kBodies; ++i) {
        Entity& root = engine.scene().CreateEntity("Body" + std::to_string(i));
        for (int b = 0; b < kBones; ++b) engine.scene().CreateEntity("Bone" + std::to_string(b), &root.transform());
        root.Add<Listener>();
        Animator& a = root.Add<Animator>(controller);
        animators.push_back(&a);
    }
    int frame = 0;
    // Only this loop is timed. Frames 0 to 59 give run = false, 60 to 119 true, then it repeats.
    for (auto _ : state) {
        // Switch half the bodies between walk and run every second, so blends are part of the cost.
        const bool run = (frame / 60) % 2 == 1;
        for (int i = 0; i < kBodies; ++i) {
            // Odd bodies get 0 throughout and keep walking. The value is set before Update so that
            // the same frame's update can act on it.
            animators[static_cast<std::size_t>(i)]->SetFloat("Run", (i % 2 == 0 && run) ? 1.0f : 0.0f);
            // Calling the animator directly, not through an engine frame, keeps other systems out
            // of the measurement.
            animators[static_cast<std::size_t>(i)]->Update(1.0f / 60.0f);
        }
        ++frame;
    }
}
BENCHMARK(BM_AnimatorUpdate100Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl

BENCHMARK_MAIN();
