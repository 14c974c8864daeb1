/*
 * Holds the look of a scene and, apart from it, one static drawing resolution shared by the whole
 * application. Of compares the scene's name and build index with the pair last seen and resets the
 * look when either differs, so code that keeps a reference across a load sees the old look until
 * the next lookup.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace vl {

RenderSettings::RenderSettings(Scene& scene)
    : scene_(&scene), sceneName_(scene.name()), sceneIndex_(scene.buildIndex()) {}

RenderSettings& RenderSettings::Current() { return Of(Scene::Current()); }

RenderSettings& RenderSettings::Of(Scene& scene) {
    RenderSettings& settings = scene.System<RenderSettings>();
    settings.FollowScene();
    return settings;
}

// Scene systems outlive scene loads; the look belongs to the scene, so a new scene starts fresh.
void RenderSettings::FollowScene() {
    if (scene_->name() == sceneName_ && scene_->buildIndex() == sceneIndex_) return;
    sceneName_ = scene_->name();
    sceneIndex_ = scene_->buildIndex();
    Reset();
}

void RenderSettings::Reset() {
    // A temporary supplies the header's initial values, so they are written down once. A new field
    // must be copied here too, or it carries over into the next scene.
    const RenderSettings defaults(*scene_);
    fog = defaults.fog;
    fogColor = defaults.fogColor;
    fogDensity = defaults.fogDensity;
    ambientLight = defaults.ambientLight;
    skyTop = defaults.skyTop;
    skyHorizon = defaults.skyHorizon;
    shadows = defaults.shadows;
    shadowDistance = defaults.shadowDistance;
    cloudCover = defaults.cloudCover;
    skybox.reset();
}

Color RenderSettings::SkyTopColor() const {
    if (!skybox) return skyTop;
    return skybox->HasProperty("_SkyTop") ? skybox->GetColor("_SkyTop") : skybox->color();
}

Color RenderSettings::SkyHorizonColor() const {
    return skybox ? skybox->GetColor("_SkyHorizon", skyHorizon) : skyHorizon;
}

namespace {

struct ResolutionState {
    RenderResolution::Size fixed;
    float scale = 1.0f;
};

ResolutionState& Resolution() {
    static ResolutionState state;
    return state;
}

}  // namespace

void RenderResolution::SetSize(int width, int height) {
    Resolution().fixed = width > 0 && height > 0 ? Size{width, height} : Size{};
}

void RenderResolution::SetScale(float scale) {
    // The negated test also turns away NaN; a refused value leaves the former scale in place.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;
    Resolution().scale = std::min(scale, 1.0f);
}

float RenderResolution::Scale() { return Resolution().scale; }

void RenderResolution::Clear() { Resolution() = ResolutionState{}; }

RenderResolution::Size RenderResolution::Resolve(int windowWidth, int windowHeight) {
    const ResolutionState& s = Resolution();
    const int w = std::max(1, windowWidth);
    const int h = std::max(1, windowHeight);
    // Each side is clamped by itself: 1920 x 600 in a 1280 x 720 window gives 1280 x 600.
    if (s.fixed.width > 0) return {std::clamp(s.fixed.width, 1, w), std::clamp(s.fixed.height, 1, h)};
    return {std::max(1, static_cast<int>(static_cast<float>(w) * s.scale)),
            std::max(1, static_cast<int>(static_cast<float>(h) * s.scale))};
}

}  // namespace vl
