// Look state owned by the player controller: body yaw and camera pitch targets and the look input applied to them.
#pragma once

#include "platform/math/Quaternion.h"

namespace vl {

class Transform;

class MouseLook {
public:
    float XSensitivity = 2.0f;  // yaw degrees per unit of "Mouse X"; replaced by the stored "SensX"
    float YSensitivity = 2.0f;  // pitch degrees per unit of "Mouse Y"; replaced by the stored "SensY"
    bool clampVerticalRotation = true;
    float MinimumX = -90.0f;  // lowest pitch, degrees
    float MaximumX = 90.0f;   // highest pitch, degrees
    bool lockCursor = true;
    float yRot = 0.0f;  // this frame's yaw delta, degrees
    float xRot = 0.0f;  // this frame's pitch delta, degrees
    // Edited component-wise without renormalising: the firearms add recoil straight into x and y.
    Quaternion m_CharTargetRot;
    Quaternion m_CameraTargetRot;

    void Init(const Transform& character, const Transform& camera);
    void LookRotation(Transform& character, Transform& camera);
    void LookRotationOverride(const Transform& character, const Transform& camera);
    void LookRotationOverideCam(Transform& character, Transform& camera);
    void CamGoBack(Transform& character, Transform& camera, float speed);
    [[nodiscard]] Quaternion ClampRotationAroundXAxis(Quaternion q) const;
    void InternalLockUpdate();

    [[nodiscard]] bool cursorIsLocked() const { return m_cursorIsLocked; }

private:
    bool m_cursorIsLocked = true;
    float tempx = 0.0f;
    float tempy = 0.0f;
    float tempz = 0.0f;
    float t = 0.0f;
};

}  // namespace vl
