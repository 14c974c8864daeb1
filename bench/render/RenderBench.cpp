// Frame time of a 2 000-primitive scene at 1280x720 on the GL renderer, with and without bloom and
// contour: median and p99 over the repetitions, draw calls per frame as a counter.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using namespace vl;

constexpr int kPrimitives = 2000;

struct Fixture {
    Engine engine;
    std::unique_ptr<GameWindow> window;
    Camera* camera = nullptr;
    std::shared_ptr<Material> contour;
    std::string error;

    Fixture() {
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.hidden = true;
        options.vsync = false;
        window = GameWindow::Open(engine, options, error);
        if (!window) return;
        Scene& scene = engine.scene();
        Entity& cam = scene.CreateEntity("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 12.0f, -30.0f});
        cam.transform().SetEulerAngles({20.0f, 0.0f, 0.0f});
        camera = &cam.Add<Camera>();
        Entity& sun = scene.CreateEntity("Sun");
        sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun.Add<Light>(LightType::Directional);
        RenderSettings::Of(scene).fog = true;
        Random::SetSeed(7);
        const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder};
        // Content shares a handful of materials, as the game's levels do.
        std::vector<std::shared_ptr<Material>> materials;
        for (int i = 0; i < 8; ++i)
            materials.push_back(Material::Create({Random::Value(), Random::Value(), Random::Value(), 1.0f}));
        for (int i = 0; i < kPrimitives; ++i) {
            Entity& e = scene.CreateEntity("Prop");
            e.transform().SetPosition({Random::Range(-40.0f, 40.0f), Random::Range(0.0f, 10.0f), Random::Range(0.0f, 80.0f)});
            e.transform().SetEulerAngles({0.0f, Random::Range(0.0f, 360.0f), 0.0f});
            e.Add<MeshRenderer>(kinds[i % 4], materials[static_cast<size_t>(i % 8)]);
        }
        contour = Material::Create(Color::white(), std::string(Shaders::Contour));
        contour->SetColor("_Color0", Color::clear());
        contour->SetColor("_Color1", Color::black());
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_Frame(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.window) {
        state.SkipWithError(("no OpenGL window: " + f.error).c_str());
        return;
    }
    const bool bloom = state.range(0) != 0;
    const bool contour = state.range(1) != 0;
    Bloom* b = f.camera->entity().Get<Bloom>();
    if (bloom && b == nullptr) b = &f.camera->entity().Add<Bloom>();
    if (b != nullptr) b->SetEnabled(bloom);
    f.camera->RemoveImagePass(*f.contour);
    if (contour) f.camera->AddImagePass(f.contour);
    for (int i = 0; i < 3; ++i) {
        f.window->Draw();
        glFinish();
    }
    for (auto _ : state) {
        f.window->Draw();
        glFinish();  // count the GPU (llvmpipe) work in the frame, not just its submission
    }
    state.counters["draw_calls"] = f.window->renderer().stats().drawCalls;
    state.counters["instances"] = f.window->renderer().stats().instances;
}

double Percentile(const std::vector<double>& v, double p) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[static_cast<size_t>(std::min<double>(static_cast<double>(s.size() - 1), p * static_cast<double>(s.size())))];
}

}  // namespace

BENCHMARK(BM_Frame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"bloom", "contour"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(100)
    ->ComputeStatistics("p99", [](const std::vector<double>& v) { return Percentile(v, 0.99); })
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
