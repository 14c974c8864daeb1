/*
 * Accumulates target yaw and pitch from look input, or maps them from the pointer, and lets
 * smoothed follow angles chase them. OnStart stores the resting rotation, which OnFrame turns by
 * the follow angles when isrotate is set. Both sets of angles advance either way, so switching
 * isrotate on applies the current view.
 */
#include "player/movement/SimpleMouseRotator.h"

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(SimpleMouseRotator, maxY, minY, maxX, minX, rotationSpeed, dampingTime, autoZeroVerticalOnMobile,
          autoZeroHorizontalOnMobile, relative, isrotate)
VL_OPERATIONS(SimpleMouseRotator, ResetRotation)

namespace {

// Shifts both angles by the same full turn, so their difference and the smoothing survive: target
// 190 and follow 180 become -170 and -180.
void Wrap(float& target, float& follow) {
    if (target > 180.0f) {
        target -= 360.0f;
        follow -= 360.0f;
    }
    if (target < -180.0f) {
        target += 360.0f;
        follow += 360.0f;
    }
}

}  // namespace

void SimpleMouseRotator::OnStart() {
    m_OriginalRotation = transform().localRotation();
    if (auto* c = GetInParent<RigidbodyFirstPersonController>()) rotationSpeed = c->mouseLook.XSensitivity;
}

void SimpleMouseRotator::ResetRotation() { transform().SetLocalRotation(Quaternion::identity()); }

void SimpleMouseRotator::OnFrame() {
    const float dt = Time::Delta();
    if (relative) {
        const float h = Input::Axis("Mouse X");
        const float v = Input::Axis("Mouse Y");
        Wrap(m_TargetAngles.y, m_FollowAngles.y);
        Wrap(m_TargetAngles.x, m_FollowAngles.x);
        // Auto-zero turns the axis into a position between the limits: input 0 gives the midpoint,
        // so releasing it recentres the view.
        if (autoZeroHorizontalOnMobile) m_TargetAngles.y = Mathf::Lerp(minY, maxY, h * 0.5f + 0.5f);
        else m_TargetAngles.y += h * rotationSpeed;
        if (autoZeroVerticalOnMobile) m_TargetAngles.x = Mathf::Lerp(minX, maxX, v * 0.5f + 0.5f);
        else m_TargetAngles.x += v * rotationSpeed;
        m_TargetAngles.y = Mathf::Clamp(m_TargetAngles.y, minY, maxY);
        m_TargetAngles.x = Mathf::Clamp(m_TargetAngles.x, minX, maxX);
    } else {
        const Vector2 pointer = Input::Pointer().position;
        const Vector2 screen(static_cast<float>(Application::ScreenWidth()), static_cast<float>(Application::ScreenHeight()));
        // A zero screen size would divide by zero; the targets keep their last values instead.
        if (screen.x > 0.0f && screen.y > 0.0f) {
            m_TargetAngles.y = Mathf::Lerp(minY * 0.5f, maxY, pointer.x / screen.x);
            m_TargetAngles.x = Mathf::Lerp(minX * 0.5f, maxX, pointer.y / screen.y);
        }
    }
    m_FollowAngles = Vector3::SmoothDamp(m_FollowAngles, m_TargetAngles, m_FollowVelocity, dampingTime, dt);
    if (isrotate)
        transform().SetLocalRotation(m_OriginalRotation *
                                     Quaternion::Euler(-m_FollowAngles.x, m_FollowAngles.y, 0.0f));
}

}  // namespace vl
