// The benchmarks' scene: 2 000 primitives sharing a handful of materials, as the game's levels do,
// seen from above at 1280x720 with a sun and fog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/shell/GameWindow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace vl::bench {

// The constructor builds everything: it opens a hidden window without vsync, then fills the
// engine's scene from a fixed random seed. If the window does not open, it returns early with
// camera and contour still null, so callers test window before they draw or call SetPasses.
// SetPasses then switches the camera's image effects between runs on the same scene.
constexpr int kPrimitives = 2000;

struct BenchScene {
    Engine engine;
    // Declared after engine, so it is destroyed first, while the engine it was opened on still
    // exists.
    std::unique_ptr<GameWindow> window;
    Camera* camera = nullptr;
    std::shared_ptr<Material> contour;
    std::string error;

    BenchScene() {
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
        // Seeding before the first draw repeats the same colours and placements in every run; an
        // extra Random call in between would shift all later values.
        Random::SetSeed(7);
        const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder};
        std::vector<std::shared_ptr<Material>> materials;
        for (int i = 0; i < 8; ++i)
            materials.push_back(Material::Create({Random::Value(), Random::Value(), Random::Value(), 1.0f}));
        for (int i = 0; i < kPrimitives; ++i) {
            Entity& e = scene.CreateEntity("Prop");
            e.transform().SetPosition({Random::Range(-40.0f, 40.0f), Random::Range(0.0f, 10.0f), Random::Range(0.0f, 80.0f)});
            e.transform().SetEulerAngles({0.0f, Random::Range(0.0f, 360.0f), 0.0f});
            // Since 4 divides 8, a material always meets the same shape: 5 and 13 are both spheres
            // with material 5. That makes 8 pairings of 250 primitives each.
            e.Add<MeshRenderer>(kinds[i % 4], materials[static_cast<size_t>(i % 8)]);
        }
        contour = Material::Create(Color::white(), std::string(Shaders::Contour));
        contour->SetColor("_Color0", Color::clear());
        contour->SetColor("_Color1", Color::black());
    }

    void SetPasses(bool bloom, bool withContour) {
        Bloom* b = camera->entity().Get<Bloom>();
        if (bloom && b == nullptr) b = &camera->entity().Add<Bloom>();
        if (b != nullptr) b->SetEnabled(bloom);
        // Removing before adding keeps repeated calls with withContour set from attaching the pass
        // twice.
        camera->RemoveImagePass(*contour);
        if (withContour) camera->AddImagePass(contour);
    }
};

}  // namespace vl::bench
