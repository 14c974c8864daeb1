#include "player/combat/WheelPointer.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace vl {

VL_FIELDS(WheelPointer, radius)

WheelPointer::~WheelPointer() = default;

// The pivot's angle runs counter-clockwise from straight up, as the stick's does.
void WheelPointer::OnFrame() {
    const Transform* pivot = transform().parent();
    RectTransform* rect = Get<RectTransform>();
    if (pivot == nullptr || rect == nullptr) return;
    const float a = pivot->localEulerAngles().z * Mathf::Deg2Rad;
    rect->anchoredPosition = {-std::sin(a) * radius, std::cos(a) * radius};
}

}  // namespace vl
