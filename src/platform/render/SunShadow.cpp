#include "platform/render/SunShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/render/RenderView.h"

namespace vl {

int ShadowMapSize(int renderHeight) {
    int size = 1024;
    while (size < renderHeight * 2 && size < 4096) size *= 2;
    return size;
}

SunShadow FitSunShadow(const RenderView& view, const Vector3& sunDirection, float distance, int mapSize) {
    SunShadow out;
    out.mapSize = std::max(1, mapSize);
    const float d = std::max(distance, 1.0f);
    // The smallest sphere around the view's slice out to d: through the eye and the far corners.
    const float tx = 1.0f / std::max(std::fabs(view.projection.At(0, 0)), 1e-4f);
    const float ty = 1.0f / std::max(std::fabs(view.projection.At(1, 1)), 1e-4f);
    const float spread = tx * tx + ty * ty;
    float along = d * (1.0f + spread) * 0.5f;
    float radius = along;
    if (along > d) {
        along = d;
        radius = d * std::sqrt(spread);
    }
    const Vector3 centre = view.cameraPosition + view.cameraForward * along;

    Vector3 dir = sunDirection.sqrMagnitude() > 1e-8f ? sunDirection.normalized() : Vector3{0.0f, -1.0f, 0.0f};
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3{0.0f, 0.0f, 1.0f} : Vector3::up();
    const Quaternion facing = Quaternion::LookRotation(dir, up);
    // Rotation only, so the map's texel grid is fixed in the world and the centre can snap to it.
    const Matrix4x4 lightView = Matrix4x4::TRS(Vector3::zero(), facing, Vector3::one()).inverse();
    out.texelMetres = 2.0f * radius / static_cast<float>(out.mapSize);
    const Vector3 local = lightView.MultiplyPoint3x4(centre);
    const float cx = std::round(local.x / out.texelMetres) * out.texelMetres;
    const float cy = std::round(local.y / out.texelMetres) * out.texelMetres;
    // Casters behind the view (a tall wall between the sun and the player) still cast.
    const float reach = radius + 80.0f;
    const Matrix4x4 proj =
        Matrix4x4::Orthographic(cx - radius, cx + radius, cy - radius, cy + radius, local.z - reach, local.z + radius);
    out.viewProj = proj * lightView;
    return out;
}

}  // namespace vl
