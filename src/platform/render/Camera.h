// A view into the scene: projection settings and the conversions between world, viewport and
// screen space that game code uses for aiming and interface placement.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"

namespace vl {

class Material;

enum class CameraClear { Sky, SolidColor, DepthOnly };

class Camera : public Component {
    VL_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;     // vertical, degrees, (0, 180)
    float nearClipPlane = 0.3f;    // metres, > 0
    float farClipPlane = 1000.0f;  // metres, > near
    float depth = 0.0f;            // cameras draw in ascending depth; the highest one is on top
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // used with SolidColor

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    [[nodiscard]] static Camera* Main();
    [[nodiscard]] static Camera* Main(Scene& scene);

    // Width over height: the screen's unless set; a set aspect holds until ResetAspect.
    [[nodiscard]] float aspect() const;
    void SetAspect(float aspect);  // > 0 and finite, else ignored with a log line
    void ResetAspect() { aspectSet_ = false; }
    [[nodiscard]] bool hasFixedAspect() const { return aspectSet_; }

    // Size in pixels of the target this camera draws to (the screen, Application::ScreenWidth/Height).
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;

    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;  // view space: x right, y up, z forward
    [[nodiscard]] Matrix4x4 projectionMatrix() const;     // to OpenGL clip space
    [[nodiscard]] Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Viewport space: (0,0) bottom left, (1,1) top right, z metres in front of the camera.
    // Screen space: the same in pixels of pixelWidth x pixelHeight.
    [[nodiscard]] Ray ViewportPointToRay(const Vector3& viewport) const;
    [[nodiscard]] Ray ScreenPointToRay(const Vector3& screen) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // Full-screen passes drawn over this camera's image in order (a contour material, for example);
    // the renderer knows them by the material's shader name.
    void AddImagePass(std::shared_ptr<Material> material);
    void RemoveImagePass(const Material& material);
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& imagePasses() const { return imagePasses_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspect_ = 16.0f / 9.0f;
    bool aspectSet_ = false;
    std::vector<std::shared_ptr<Material>> imagePasses_;
};

}  // namespace vl
