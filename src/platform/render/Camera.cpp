/*
 * Chooses a scene's main camera and converts points and rays between world, viewport and screen
 * space. Enabled cameras add themselves to the scene's RenderRegistry, which Main searches. The
 * screen conversions only scale by the pixel size and leave the geometry to their viewport
 * counterparts. Those work from the transform, the half-angle tangent and aspect() instead of
 * inverting projectionMatrix, so a change to the projection must be made in both places.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"

namespace vl {

VL_FIELDS(Camera, fieldOfView, nearClipPlane, farClipPlane, depth, clearFlags, backgroundColor)

Camera* Camera::Main() {
    Scene* scene = Scene::CurrentOrNull();
    return scene != nullptr ? Main(*scene) : nullptr;
}

// A tagged camera wins wherever it stands in the list. Without one the front entry is used, so the
// answer then depends on the registry's order.
Camera* Camera::Main(Scene& scene) {
    const auto* registry = scene.FindSystem<RenderRegistry>();
    if (registry == nullptr) return nullptr;
    for (Camera* c : registry->cameras)
        if (c->entity().CompareTag("MainCamera")) return c;
    return registry->cameras.empty() ? nullptr : registry->cameras.front();
}

void Camera::OnEnable() { RenderRegistry::Add(scene().System<RenderRegistry>().cameras, this); }
void Camera::OnDisable() { RenderRegistry::Remove(scene().System<RenderRegistry>().cameras, this); }

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    const int w = pixelWidth();
    const int h = pixelHeight();
    // A 1920 by 1080 screen gives about 1.78; a height of zero gives 1 instead of a division by
    // zero.
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

void Camera::SetAspect(float aspect) {
    // The negated comparison also catches NaN, which fails every ordering test; isfinite is there
    // for infinity.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        Log::Warn("Camera: aspect must be a positive number; kept " + std::to_string(this->aspect()));
        return;
    }
    aspect_ = aspect;
    aspectSet_ = true;
}

int Camera::pixelWidth() const { return Application::ScreenWidth(); }
int Camera::pixelHeight() const { return Application::ScreenHeight(); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale keeps the entity's own scale out of the matrix, so view depths stay in metres.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Unusable planes are replaced for this matrix only and the fields stay as set: near 0.3 with
    // far 0.1 gives a far plane of 1.3. NaN fails the comparisons and takes the same fallbacks.
    const float nearPlane = nearClipPlane > 0.0f ? nearClipPlane : 0.01f;
    const float farPlane = farClipPlane > nearPlane ? farClipPlane : nearPlane + 1.0f;
    const float fov = Mathf::Clamp(fieldOfView, 0.01f, 179.0f);
    return Matrix4x4::Perspective(fov, aspect(), nearPlane, farPlane);
}

namespace {

// Half the view's height one metre ahead: 60 degrees gives tan(30), about 0.577. The clamp must
// match the one in projectionMatrix, or picking and drawing disagree.
float TanHalfFov(float fieldOfView) {
    return std::tan(Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad * 0.5f);
}

}  // namespace

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const float t = TanHalfFov(fieldOfView);
    // Viewport 0..1 becomes -1..1, so the centre (0.5, 0.5) gives (0, 0, 1). Depth stays exactly 1
    // until normalized, which is why local * nearClipPlane lands on the near plane. viewport.z is
    // not used.
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * t * aspect(), (viewport.y * 2.0f - 1.0f) * t, 1.0f};
    const Quaternion rotation = transform().rotation();
    const Vector3 direction = (rotation * local).normalized();
    // The ray starts on the near plane, where the first visible thing can be.
    return Ray(transform().position() + rotation * (local * nearClipPlane), direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const float w = static_cast<float>(std::max(1, pixelWidth()));
    const float h = static_cast<float>(std::max(1, pixelHeight()));
    return ViewportPointToRay({screen.x / w, screen.y / h, screen.z});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    const float t = TanHalfFov(fieldOfView);
    // A point in the camera's plane has no projection; keep the result finite.
    const float z = std::fabs(local.z) > 1e-6f ? local.z : (local.z < 0.0f ? -1e-6f : 1e-6f);
    // Behind the camera z is negative, so x and y come out mirrored; callers must check the sign
    // of the returned depth first.
    return {(local.x / (z * t * aspect()) + 1.0f) * 0.5f, (local.y / (z * t) + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float t = TanHalfFov(fieldOfView);
    const float z = viewport.z;
    // Undoes WorldToViewportPoint by scaling with depth; at depth 0 every viewport point collapses
    // onto the camera's position.
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * t * aspect() * z, (viewport.y * 2.0f - 1.0f) * t * z, z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float w = static_cast<float>(std::max(1, pixelWidth()));
    const float h = static_cast<float>(std::max(1, pixelHeight()));
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

void Camera::AddImagePass(std::shared_ptr<Material> material) {
    if (!material) return;
    for (const auto& m : imagePasses_)
        if (m == material) return;
    imagePasses_.push_back(std::move(material));
}

// Matches by address, so an equal copy of a material removes nothing.
void Camera::RemoveImagePass(const Material& material) {
    std::erase_if(imagePasses_, [&](const std::shared_ptr<Material>& m) { return m.get() == &material; });
}

}  // namespace vl
