/*
 * Tracks which finger holds a touch control and turns its movement into a stick value or a look
 * delta. OnPointerDown records the pointer and calls OnGrab; drags and the release count only when
 * they carry the same pointer id, and letting go calls OnLetGo to reset the output. The values
 * stay in the control until they are read through value(), delta() or isHeld(). The layout
 * functions work on the entity's RectTransform and local scale, separately from the finger.
 */
#include "platform/ui/OnScreenControl.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OnScreenLookArea.h"
#include "platform/ui/RectTransform.h"

namespace vl {

VL_FIELDS(OnScreenControl, color, pressedColor)
VL_FIELDS(OnScreenJoystick, mode, radius, thumbRadius, deadZone, horizontalAxis, verticalAxis, keyCode, label, labelSize)
VL_FIELDS(OnScreenLookArea, sensitivity, horizontalAxis, verticalAxis)
VL_FIELDS(OnScreenButton, keyCode, label, icon, labelSize)
VL_FIELDS(InitialPositionMarker, visible)

void InitialPositionMarker::OnCreate() {
    if (entity().Get<RectTransform>() == nullptr) entity().Add<RectTransform>();
}
RectTransform* InitialPositionMarker::rectTransform() const { return entity().Get<RectTransform>(); }

void OnScreenControl::OnCreate() {
    if (entity().Get<RectTransform>() == nullptr) entity().Add<RectTransform>();
}

// A disabled control may get no release event, so the finger is dropped here and the stick or look
// value is reset with it.
void OnScreenControl::OnDisable() { ReleaseControl(); }

RectTransform* OnScreenControl::rectTransform() const { return entity().Get<RectTransform>(); }

Vector2 OnScreenControl::layoutPosition() const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr ? rt->anchoredPosition : Vector2{};
}

void OnScreenControl::SetLayoutPosition(Vector2 anchored) {
    if (RectTransform* rt = rectTransform()) rt->anchoredPosition = anchored;
}

// The x scale stands for both axes, as SetLayoutScale writes x and y alike and leaves z as it was.
float OnScreenControl::layoutScale() const { return transform().localScale().x; }

void OnScreenControl::SetLayoutScale(float scale) {
    const Vector3 s = transform().localScale();
    transform().SetLocalScale({scale, scale, s.z});
}

void OnScreenControl::FollowMarker() {
    InitialPositionMarker* m = marker.Get();
    RectTransform* rt = rectTransform();
    if (m == nullptr || rt == nullptr || m->rectTransform() == nullptr) return;
    rt->SetScreenPivot(m->rectTransform()->screenPivot());
}

void OnScreenControl::ReleaseControl() {
    if (!pointer_) return;
    // Emptied before OnLetGo runs, so the hook already sees isHeld() as false; OnPointerUp keeps
    // the same order.
    pointer_.reset();
    OnLetGo();
}

bool OnScreenControl::AcceptsPointer() const {
    // A held control refuses other fingers, so a second finger can never take it over.
    return isActiveAndEnabled() && OnScreenControls::IsVisible() && !pointer_;
}

bool OnScreenControl::CatchesAt(Vector2 /*p*/, bool insideRect) const {
    return insideRect && OnScreenControls::IsVisible();
}

void OnScreenControl::OnPointerDown(const PointerEvent& e) {
    if (pointer_) return;
    // Set before OnGrab, so the hook sees the control as held.
    pointer_ = e.pointerId;
    OnGrab(e);
}

void OnScreenControl::OnPointerUp(const PointerEvent& e, bool /*over*/) {
    // Another finger lifting over the control must not end this finger's hold.
    if (!pointer_ || *pointer_ != e.pointerId) return;
    pointer_.reset();
    OnLetGo();
}

Vector2 OnScreenJoystick::restCenter() const {
    if (mode == JoystickMode::Dynamic) {
        if (const InitialPositionMarker* m = marker.Get(); m != nullptr && m->rectTransform() != nullptr)
            return m->rectTransform()->screenPivot();
    }
    const RectTransform* rt = rectTransform();
    return rt != nullptr ? rt->screenRect().center() : Vector2{};
}

// Canvas units to pixels: radius 80 at a screen scale of 1.5 gives 120. The absolute value keeps
// the radius positive when the control is mirrored.
float OnScreenJoystick::screenRadius() const {
    const RectTransform* rt = rectTransform();
    const float scale = rt != nullptr ? std::fabs(rt->screenScale().x) : 1.0f;
    return radius * scale;
}

Vector2 OnScreenJoystick::baseCenter() const { return isHeld() ? grabCenter_ : restCenter(); }
Vector2 OnScreenJoystick::thumbPosition() const { return isHeld() ? thumb_ : baseCenter(); }

bool OnScreenJoystick::CatchesAt(Vector2 p, bool insideRect) const {
    if (!OnScreenControls::IsVisible()) return false;
    if (mode == JoystickMode::Dynamic) return insideRect;
    const float r = screenRadius();
    // The base circle may reach past the rectangle, so either one catches the press. Comparing
    // squares avoids a square root.
    return insideRect || (p - restCenter()).sqrMagnitude() <= r * r;
}

void OnScreenJoystick::FollowMarker() {
    if (mode == JoystickMode::Fixed) OnScreenControl::FollowMarker();
}

void OnScreenJoystick::OnGrab(const PointerEvent& e) {
    // Fixed for the whole hold, so deflection is measured from one point. In dynamic mode it is
    // the touch point itself, so the stick starts at zero; in fixed mode an off-centre press
    // deflects it at once.
    grabCenter_ = mode == JoystickMode::Dynamic ? e.position : restCenter();
    Drive(e.position);
}

void OnScreenJoystick::OnPointerDrag(const PointerEvent& e) {
    if (pointer_ && *pointer_ == e.pointerId) Drive(e.position);
}

void OnScreenJoystick::OnLetGo() {
    value_ = Vector2::zero();
    thumb_ = grabCenter_;
}

void OnScreenJoystick::Drive(Vector2 p) {
    const float r = screenRadius();
    // A zero radius, from the field or from the scale, would divide by zero below.
    if (r <= 0.0f) {
        value_ = Vector2::zero();
        return;
    }
    // The finger may move beyond the radius; the clamp keeps the thumb on the rim, in the finger's
    // direction.
    const Vector2 v = Vector2::ClampMagnitude((p - grabCenter_) / r, 1.0f);
    thumb_ = grabCenter_ + v * r;
    const float m = v.magnitude();
    // The upper limit keeps the divisor 1 - dz above zero. With dz 0.1 and radius 80, a finger 44
    // pixels to the right gives m = 0.55 and a value of (0.55 - 0.1) / 0.9 = 0.5. At m = 0 the
    // dead zone test answers first, so nothing is divided by m.
    const float dz = Mathf::Clamp(deadZone, 0.0f, 0.999f);
    // Rescaling past the dead zone keeps the response continuous from its edge.
    value_ = m <= dz ? Vector2::zero() : v * ((m - dz) / (1.0f - dz) / m);
}

void OnScreenLookArea::OnPointerDrag(const PointerEvent& e) {
    // The real mouse already turns the view through its own movement.
    if (!pointer_ || *pointer_ != e.pointerId || e.pointerId == kMousePointerId) return;
    const RectTransform* rt = rectTransform();
    const Canvas* c = rt != nullptr ? rt->canvas() : nullptr;
    const float scale = c != nullptr && c->scale() > 0.0f ? c->scale() : 1.0f;
    // Adds up, as several drags may arrive in one frame. Dividing by the canvas scale makes a drag
    // count in canvas units: 30 pixels at scale 2 and sensitivity 0.1 add 1.5.
    delta_ += e.delta * (sensitivity / scale);
}

}  // namespace vl
