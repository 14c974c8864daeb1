/*
 * Accumulates a wrapped angle and writes it as the whole local rotation, replacing any tilt.
 */
#include "demo/Spinner.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace vl {

VL_FIELDS(Spinner, speed, angle)

void Spinner::OnFrame() {
    angle = Mathf::Repeat(angle + speed * Time::Delta(), 360.0f);
    transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
}

}  // namespace vl
