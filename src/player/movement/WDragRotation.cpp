/*
 * Pushes the object away from its rest position, against movement and look input, and follows that
 * target smoothly; without a controller among its parents it stays still.
 */
#include "player/movement/WDragRotation.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(WDragRotation, mouseamount, amount, amountZ, maxamount, maxamountZ, Smooth, def)

void WDragRotation::OnStart() {
    def = transform().localPosition();
    c_ = GetInParent<RigidbodyFirstPersonController>();
}

void WDragRotation::OnFrame() {
    RigidbodyFirstPersonController* c = c_.Get();
    if (c == nullptr) return;
    const Vector3 r = c->relativeMovementUpdate;
    const float lim = Mathf::Abs(maxamount);
    const float limZ = Mathf::Abs(maxamountZ);
    // At 5 m/s and amount 0.02 the sway would be -0.1 m and is held at -0.02; Abs keeps the bounds
    // in order for a negative maxamount.
    const float ox = Mathf::Clamp(-(r.x * amount), -lim, lim);
    const float oy = Mathf::Clamp(-(r.y * amount), -lim, lim);
    const float oz = Mathf::Clamp(-(r.z * amountZ), -limZ, limZ);
    // Look sway is added after the clamp, so the limits do not bound it.
    const Vector3 target = def + Vector3(ox - Input::Axis("Mouse X") * mouseamount,
                                         oy - Input::Axis("Mouse Y") * mouseamount, oz);
    transform().SetLocalPosition(
        Vector3::Lerp(transform().localPosition(), target, Mathf::Clamp01(Time::Delta() * Smooth)));
}

}  // namespace vl
