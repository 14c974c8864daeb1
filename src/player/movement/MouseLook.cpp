/*
 * Turns mouse movement into a yaw for the character and a pitch for the camera. Both targets are
 * members built up from call to call; Init and LookRotationOverride load them from the transforms.
 * CamGoBack eases the camera target back to level over several calls, and LookRotation resets that
 * easing.
 */
#include "player/movement/MouseLook.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"

namespace vl {

namespace {

constexpr int kPrimaryPointerButton = 0;

// With x and z zeroed only the turn about y is left; the result is not renormalised.
Quaternion YawOnly(Quaternion q) {
    q.x = 0.0f;
    q.z = 0.0f;
    return q;
}

Quaternion PitchOnly(Quaternion q) {
    q.y = 0.0f;
    q.z = 0.0f;
    return q;
}

}  // namespace

void MouseLook::Init(const Transform& character, const Transform& camera) {
    m_CharTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
}

void MouseLook::LookRotation(Transform& character, Transform& camera) {
    tempx = 0.0f;
    t = 0.0f;
    m_CharTargetRot = YawOnly(m_CharTargetRot);
    m_CameraTargetRot = PitchOnly(m_CameraTargetRot);

    yRot = Input::Axis("Mouse X") * XSensitivity;
    xRot = Input::Axis("Mouse Y") * YSensitivity;

    m_CharTargetRot = m_CharTargetRot * Quaternion::Euler(0.0f, yRot, 0.0f);
    m_CameraTargetRot = m_CameraTargetRot * Quaternion::Euler(-xRot, 0.0f, 0.0f);
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

    character.SetLocalRotation(m_CharTargetRot);
    camera.SetLocalRotation(m_CameraTargetRot);
    if (lockCursor) InternalLockUpdate();
}

// Takes over rotations set elsewhere, so the next look continues from them instead of snapping
// back to the old targets.
void MouseLook::LookRotationOverride(const Transform& character, const Transform& camera) {
    m_CharTargetRot = YawOnly(character.localRotation());
    m_CameraTargetRot = PitchOnly(camera.localRotation());
}

void MouseLook::LookRotationOverideCam(Transform& /*character*/, Transform& camera) {
    yRot = Input::Axis("Mouse X") * XSensitivity;
    xRot = Input::Axis("Mouse Y") * YSensitivity;
    m_CameraTargetRot = PitchOnly(m_CameraTargetRot * Quaternion::Euler(-xRot, yRot, 0.0f));
    camera.SetLocalRotation(m_CameraTargetRot);
    // Clamped after applying: the camera takes the clamped value on the next call.
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    if (lockCursor) InternalLockUpdate();
}

void MouseLook::CamGoBack(Transform& /*character*/, Transform& camera, float speed) {
    t += Time::Delta() * speed;
    // A tempx of 0 means no start is captured yet, as LookRotation leaves it. t grows by speed
    // each second, so at speed 2 the view is level after half a second.
    if (tempx == 0.0f) {
        tempx = m_CameraTargetRot.x;
        tempy = m_CameraTargetRot.y;
        tempz = m_CameraTargetRot.z;
    }
    m_CameraTargetRot.x = Mathf::Lerp(tempx, 0.0f, t);
    m_CameraTargetRot.y = Mathf::Lerp(tempy, 0.0f, t);
    m_CameraTargetRot.z = Mathf::Lerp(tempz, 0.0f, t);
    camera.SetLocalRotation(m_CameraTargetRot);
}

Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q) const {
    // Dividing by w makes x the tangent of half the pitch: 60 degrees gives 0.5 / 0.866 = 0.577,
    // which atan and doubling turn back into 60. With a limit of 45, x becomes 0.414. w must not
    // be 0, as it would be at a half turn.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angleX = 2.0f * Mathf::Rad2Deg * std::atan(q.x);
    angleX = Mathf::Clamp(angleX, MinimumX, MaximumX);
    q.x = std::tan(0.5f * Mathf::Deg2Rad * angleX);
    return q;
}

void MouseLook::InternalLockUpdate() {
    // Escape is tested first, so it wins when both are released in one frame.
    if (Input::KeyUp(KeyCode::kEscape)) m_cursorIsLocked = false;
    else if (Input::MouseButtonUp(kPrimaryPointerButton)) m_cursorIsLocked = true;
    Input::SetCursorLocked(m_cursorIsLocked);
}

}  // namespace vl
