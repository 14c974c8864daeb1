// Scene-wide look: fog, sky gradient (or a sky material), ambient light. Scenes set what they
// need when they build; a different scene starts from the defaults again.
#pragma once

#include <memory>

#include "platform/core/Scene.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace vl {

class RenderSettings : public SceneSystem {
public:
    explicit RenderSettings(Scene& scene);

    // The settings of the current scene (defaults again after a load of a different scene).
    [[nodiscard]] static RenderSettings& Current();
    [[nodiscard]] static RenderSettings& Of(Scene& scene);

    // On by default: distance haze is the main depth cue of flat-coloured scenery. Its colour is
    // near the horizon's so far things fade into the sky.
    bool fog = true;
    Color fogColor{0.68f, 0.77f, 0.87f, 1.0f};
    float fogDensity = 0.012f;  // per metre, exponential squared falloff, >= 0
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    Color skyTop{0.23f, 0.45f, 0.80f, 1.0f};
    Color skyHorizon{0.70f, 0.80f, 0.90f, 1.0f};
    // Sun shadows out to this many metres from the camera; landings are judged by them.
    bool shadows = true;
    float shadowDistance = 60.0f;
    float cloudCover = 0.45f;  // [0, 1] of the sky
    // When set, the sky takes "_SkyTop" and "_SkyHorizon" from it (its main colour stands in for
    // a missing "_SkyTop"); null falls back to skyTop and skyHorizon.
    std::shared_ptr<Material> skybox;

    [[nodiscard]] Color SkyTopColor() const;
    [[nodiscard]] Color SkyHorizonColor() const;
    void Reset();

private:
    void FollowScene();

    Scene* scene_ = nullptr;
    std::string sceneName_;
    int sceneIndex_ = -1;
};

// The size the 3D image is drawn at before it is scaled up to the window. Application-wide.
class RenderResolution {
public:
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // A fixed size in pixels (0 x 0 clears it); larger than the window is clamped to the window.
    static void SetSize(int width, int height);
    // A fraction of the window in (0, 1]; used while no fixed size is set.
    static void SetScale(float scale);
    [[nodiscard]] static float Scale();
    static void Clear();
    [[nodiscard]] static Size Resolve(int windowWidth, int windowHeight);
};

}  // namespace vl
