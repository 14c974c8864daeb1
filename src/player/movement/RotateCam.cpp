/*
 * Eases the local rotation each frame towards a pure Z tilt of input times tiltAngle; half input
 * at 30 aims for 15 degrees.
 */
#include "player/movement/RotateCam.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace vl {

VL_FIELDS(RotateCam, smoothGun, tiltAngle)

void RotateCam::OnFrame() {
    const Quaternion target = Quaternion::Euler(0.0f, 0.0f, Input::Axis("Horizontal") * tiltAngle);
    transform().SetLocalRotation(Quaternion::Slerp(transform().localRotation(), target, Time::Delta() * smoothGun));
}

}  // namespace vl
