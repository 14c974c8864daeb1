/*
 * Sets both together: scale 0.1 gives physics steps of 0.002 s.
 */
#include "player/combat/SlowTime.h"

#include "platform/core/Time.h"

namespace vl::SlowTime {

void Set(float scale) {
    Time::SetScale(scale);
    Time::SetFixedDelta(scale * kNormalStep);
}

}  // namespace vl::SlowTime
