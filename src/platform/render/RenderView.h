// What the renderer draws this frame, gathered from the scene's render data: plain values the GL
// backend consumes and tests read.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace vl {

class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class LineRenderer;
class TrailRenderer;
class Scene;

struct DrawItem {
    PrimitiveType mesh = PrimitiveType::Box;
    const Material* material = nullptr;
    const MeshRenderer* renderer = nullptr;
    Matrix4x4 model;
    Color color;
    float viewDepth = 0.0f;  // metres along the camera's forward
    int lod = 0;             // tessellation level by size on screen (see PrimitiveLod)
    bool unlit = false;
    Surface surface = Surface::Plain;
    float emission = 0.0f;
};

struct LightItem {
    LightType type = LightType::Directional;
    Vector3 position;
    Vector3 direction;  // where the light travels (directional)
    Color color;
    float intensity = 1.0f;
    float range = 10.0f;
};

struct FlareItem {
    Vector2 viewport;  // where it shows, (0,0) bottom left
    Color color;
    float brightness = 0.0f;
    float size = 0.0f;
};

struct ImagePassItem {
    const Material* material = nullptr;
};

struct RenderView {
    static constexpr int kMaxPointLights = 4;

    const Camera* camera = nullptr;
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    std::vector<DrawItem> opaque;       // grouped by mesh, level and shader, each group front to back
    std::vector<DrawItem> transparent;  // back to front
    // Opaque shadow casters near the camera, seen or not: something behind the player still
    // shades the ground in front. Grouped like `opaque`.
    std::vector<DrawItem> shadowCasters;
    bool shadows = false;               // a sun and shadows on
    float shadowDistance = 0.0f;        // metres from the camera the map covers
    LightItem sun;                      // the brightest directional light (intensity 0 when none)
    bool hasSun = false;
    std::vector<LightItem> pointLights; // nearest first, at most kMaxPointLights

    Color ambient;
    Color skyTop;
    Color skyHorizon;
    float cloudCover = 0.0f;
    bool clearToSky = true;
    Color clearColor;
    bool fog = false;
    Color fogColor;
    float fogDensity = 0.0f;

    std::vector<const ParticleSystem*> particles;
    std::vector<const LineRenderer*> lines;
    std::vector<const TrailRenderer*> trails;
    std::vector<FlareItem> flares;

    bool bloom = false;
    float bloomIntensity = 0.0f;
    float bloomThreshold = 1.0f;
    float speedLines = 0.0f;  // strength in [0, 1]; 0 draws none
    Vector2 speedLinesFocus{0.5f, 0.5f};
    Color speedLinesColor;
    int speedLinesCount = 0;
    std::vector<ImagePassItem> imagePasses;

    // Keeps capacity so a steady scene gathers without allocating.
    void Clear();
    [[nodiscard]] const DrawItem* FindDraw(const MeshRenderer& renderer) const;
};

// Fills `out` from the scene's active, enabled render components seen through `camera`.
void CollectRenderView(Scene& scene, const Camera& camera, RenderView& out);

}  // namespace vl
