/*
 * Turns a scene and a camera into the lists a renderer draws from. CollectRenderView empties the
 * view, copies the camera's pose and the scene's look, then walks the RenderRegistry: meshes are
 * culled, given a detail level and sorted, and lights, effects and overlays follow. The order
 * matters, since culling needs the matrices, and shadows are settled only once both the casters
 * and the sun are known. The view borrows pointers to components and materials, so it must not be
 * read after they are gone.
 */
#include "platform/render/RenderView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/TrailRenderer.h"

namespace vl {

void RenderView::Clear() {
    camera = nullptr;
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    shadows = false;
    hasSun = false;
    sun = LightItem{};
    // A fresh LightItem has intensity 1, which would light a scene that has no sun.
    sun.intensity = 0.0f;
    pointLights.clear();
    particles.clear();
    lines.clear();
    trails.clear();
    flares.clear();
    bloom = false;
    speedLines = 0.0f;
    imagePasses.clear();
}

// Searches linearly and returns null for a renderer that was culled or only casts a shadow. The
// pointer reaches into the lists, so the next gather invalidates it.
const DrawItem* RenderView::FindDraw(const MeshRenderer& renderer) const {
    for (const DrawItem& d : opaque)
        if (d.renderer == &renderer) return &d;
    for (const DrawItem& d : transparent)
        if (d.renderer == &renderer) return &d;
    return nullptr;
}

namespace {

struct Plane {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    [[nodiscard]] float Distance(const Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};

// The six clip planes of a view-projection matrix, normalised so distances are in metres.
void FrustumPlanes(const Matrix4x4& m, Plane (&planes)[6]) {
    auto row = [&](int r, int c) { return m.At(r, c); };
    for (int i = 0; i < 6; ++i) {
        const int axis = i / 2;
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        // A point is inside while each clip coordinate lies between -w and w, so row 3 plus or
        // minus an axis row gives a plane whose positive side is inside. Planes 0 and 1 bound x, 2
        // and 3 bound y, 4 and 5 bound z.
        Plane p{row(3, 0) + sign * row(axis, 0), row(3, 1) + sign * row(axis, 1), row(3, 2) + sign * row(axis, 2),
                row(3, 3) + sign * row(axis, 3)};
        const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (len > 0.0f) {
            p.a /= len;
            p.b /= len;
            p.c /= len;
            p.d /= len;
        }
        planes[i] = p;
    }
}

bool IsUnlit(const Material& m) { return m.shader() == Shaders::Unlit; }

}  // namespace

void CollectRenderView(Scene& scene, const Camera& camera, RenderView& out) {
    out.Clear();
    out.camera = &camera;
    // Drawn poses: interpolated bodies, and whatever they carry, between their last two steps.
    const Transform& eye = camera.transform();
    // Unit scale keeps a scaled camera entity from stretching the view.
    out.view = Matrix4x4::TRS(eye.drawnPosition(), eye.drawnRotation(), Vector3::one()).inverse();
    out.projection = camera.projectionMatrix();
    out.cameraPosition = eye.drawnPosition();
    out.cameraForward = eye.drawnRotation() * Vector3::forward();
    out.nearPlane = camera.nearClipPlane;
    out.farPlane = camera.farClipPlane;

    const RenderSettings& settings = RenderSettings::Of(scene);
    out.ambient = settings.ambientLight;
    out.skyTop = settings.SkyTopColor();
    out.skyHorizon = settings.SkyHorizonColor();
    out.cloudCover = std::clamp(settings.cloudCover, 0.0f, 1.0f);
    out.clearToSky = camera.clearFlags == CameraClear::Sky;
    out.clearColor = camera.clearFlags == CameraClear::Sky ? out.skyHorizon : camera.backgroundColor;
    out.fog = settings.fog && settings.fogDensity > 0.0f;
    out.fogColor = settings.fogColor;
    out.fogDensity = settings.fogDensity;
    const bool wantShadows = settings.shadows && settings.shadowDistance > 0.0f;
    out.shadowDistance = wantShadows ? settings.shadowDistance : 0.0f;

    RenderRegistry& reg = scene.System<RenderRegistry>();
    Plane planes[6];
    FrustumPlanes(out.projection * out.view, planes);

    // Screen pixels of a radius of one metre seen from one metre away.
    const float radiusToPixels = out.projection.At(1, 1) * 0.5f * static_cast<float>(std::max(1, camera.pixelHeight()));
    reg.meshes.ForEach([&](MeshRenderer& listed) {
        MeshRenderer* r = &listed;
        const Transform& t = r->transform();
        const MeshData& mesh = PrimitiveMesh(r->mesh);
        DrawItem item;
        item.model = t.drawnLocalToWorldMatrix();
        const Vector3 localCentre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
        const Vector3 centre = item.model.MultiplyPoint3x4(localCentre);
        const Vector3 scale = t.lossyScale();
        const float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        // Half the diagonal of the bounds times the largest axis scale, so uneven or mirrored
        // scaling still fits in the sphere: a half diagonal of 2 under scale (1, -3, 2) gives 6.
        const float radius = (mesh.boundsMax - localCentre).magnitude() * maxScale;
        bool visible = true;
        for (const Plane& p : planes)
            if (p.Distance(centre) < -radius) {
                visible = false;
                break;
            }
        const Material& material = r->drawnMaterial();
        // Judged apart from visibility, by the sphere's nearest point: with a shadow distance of
        // 60 and a radius of 5, a centre 64 metres away casts and one at 65 does not.
        const bool casts = wantShadows && r->castShadows && material.color().a >= 0.999f && !IsUnlit(material) &&
                           (centre - out.cameraPosition).magnitude() < out.shadowDistance + radius;
        if (!visible && !casts) return;
        item.mesh = r->mesh;
        item.material = &material;
        item.renderer = r;
        item.color = material.color();
        item.viewDepth = Vector3::Dot(centre - out.cameraPosition, out.cameraForward);
        item.unlit = IsUnlit(material);
        item.surface = material.surface();
        item.emission = material.emission();
        // Depth beyond the radius also rules out dividing by zero or by a negative depth for
        // casters behind the eye; those take level 0. With radiusToPixels at 500, a radius of 2 at
        // depth 20 covers 50 pixels.
        item.lod = PrimitiveHasLevels(r->mesh) && item.viewDepth > radius
                       ? PrimitiveLod(radius * radiusToPixels / item.viewDepth)
                       : 0;
        if (casts) out.shadowCasters.push_back(item);
        if (visible) (item.color.a < 0.999f ? out.transparent : out.opaque).push_back(item);
    });
    // Batches for the GPU, and near things first inside each so hidden pixels fail the depth test
    // before they are shaded.
    const auto batchOrder = [](const DrawItem& a, const DrawItem& b) {
        // Packs mesh, level and shading into one number, most significant first. Were kLodCount 3,
        // mesh value 2 at level 1, unlit, would give (2 * 3 + 1) * 2 + 1 = 15. The level must stay
        // below kLodCount or groups would overlap.
        const int ka = (static_cast<int>(a.mesh) * kLodCount + a.lod) * 2 + (a.unlit ? 1 : 0);
        const int kb = (static_cast<int>(b.mesh) * kLodCount + b.lod) * 2 + (b.unlit ? 1 : 0);
        if (ka != kb) return ka < kb;
        return a.viewDepth < b.viewDepth;
    };
    std::sort(out.opaque.begin(), out.opaque.end(), batchOrder);
    std::sort(out.shadowCasters.begin(), out.shadowCasters.end(), batchOrder);
    // Blending needs whatever lies behind to be drawn already, so depth alone decides and batching
    // is given up.
    std::sort(out.transparent.begin(), out.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });

    for (Light* l : reg.lights) {
        LightItem item{l->type, l->transform().position(), l->transform().forward(), l->color,
                       std::max(0.0f, l->intensity), std::max(0.0f, l->range)};
        if (l->type == LightType::Directional) {
            // The first directional light is taken even at intensity 0, and a tie keeps the
            // earlier one. That is why the shadow test further down checks the intensity as well
            // as hasSun.
            if (!out.hasSun || item.intensity > out.sun.intensity) {
                out.sun = item;
                out.hasSun = true;
            }
        } else if (item.range > 0.0f && item.intensity > 0.0f) {
            out.pointLights.push_back(item);
        }
    }
    // Ranked only when there are too many; up to the cap, lights keep the registry's order.
    // Squared distances rank the same without a root.
    if (out.pointLights.size() > RenderView::kMaxPointLights) {
        const Vector3 eye = out.cameraPosition;
        std::partial_sort(out.pointLights.begin(), out.pointLights.begin() + RenderView::kMaxPointLights,
                          out.pointLights.end(), [&](const LightItem& a, const LightItem& b) {
                              return (a.position - eye).sqrMagnitude() < (b.position - eye).sqrMagnitude();
                          });
        out.pointLights.resize(RenderView::kMaxPointLights);
    }
    out.shadows = wantShadows && out.hasSun && out.sun.intensity > 0.0f && !out.shadowCasters.empty();
    if (!out.shadows) out.shadowCasters.clear();

    for (ParticleSystem* p : reg.particles)
        if (p->particleCount() > 0) out.particles.push_back(p);
    for (LineRenderer* l : reg.lines)
        if (l->positionCount() >= 2) out.lines.push_back(l);
    for (TrailRenderer* t : reg.trails)
        if (t->pointCount() >= 1) out.trails.push_back(t);
    for (LensFlare* f : reg.flares) {
        // Written as a negation so that a NaN brightness is skipped too.
        if (!(f->brightness > 0.0f)) continue;
        const Vector3 v = camera.WorldToViewportPoint(f->transform().position());
        // A margin of a tenth of the view keeps a flare from vanishing the moment its centre
        // crosses the edge: x = 1.05 stays, x = 1.2 goes.
        if (v.z <= 0.0f || v.x < -0.1f || v.x > 1.1f || v.y < -0.1f || v.y > 1.1f) continue;
        out.flares.push_back({{v.x, v.y}, f->color, f->brightness, f->size});
    }

    if (const Bloom* bloom = camera.entity().Get<Bloom>(); bloom != nullptr && bloom->isActiveAndEnabled()) {
        out.bloom = true;
        out.bloomIntensity = std::max(0.0f, bloom->intensity);
        out.bloomThreshold = Mathf::Clamp01(bloom->threshold);
    }
    for (SpeedLines* s : reg.speedLines) {
        const float strength = Mathf::Clamp01(s->speed) * Mathf::Clamp01(s->amount);
        // The strongest overlay wins, and one of zero strength never passes because Clear left 0
        // here. Speed 0.8 with amount 0.5 gives 0.4, so a later one must exceed 0.4 to replace it.
        if (strength <= out.speedLines) continue;
        out.speedLines = strength;
        out.speedLinesColor = s->color;
        out.speedLinesCount = std::max(0, s->lineCount);
        // The effect faces against the motion, so the lines stream from where it points away from.
        const Vector3 ahead = out.cameraPosition - s->transform().forward() * 10.0f;
        const Vector3 v = camera.WorldToViewportPoint(ahead);
        // The focus may lie up to half a view outside the screen; a point not in front of the
        // camera has no usable projection, so the centre stands in.
        out.speedLinesFocus = v.z > 0.0f ? Vector2{Mathf::Clamp(v.x, -0.5f, 1.5f), Mathf::Clamp(v.y, -0.5f, 1.5f)}
                                         : Vector2{0.5f, 0.5f};
    }
    for (const auto& pass : camera.imagePasses())
        if (pass) out.imagePasses.push_back({pass.get()});
}

}  // namespace vl
