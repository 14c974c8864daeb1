/*
 * Recomputes the position from the remembered start each frame, so rounding errors do not pile up.
 */
#include "flow/UIMove.h"

#include <cmath>

#include "platform/core/Time.h"

namespace vl {

VL_FIELDS(UIMove, YMove, Speed)

void UIMove::OnStart() { pos = transform().localPosition(); }

void UIMove::OnFrame() {
    angle += Time::Delta() * Speed;
    transform().SetLocalPosition(pos + Vector3(0.0f, std::sin(angle) * YMove, 0.0f));
}

}  // namespace vl
