#include "enemies/RaycastDirection.h"

#include "platform/physics/Physics.h"

namespace vl {

VL_FIELDS(RaycastDirection, Obstruction, dist, layer, hitpoint)
VL_OPERATIONS(RaycastDirection, StartRaycast, Check)

RaycastDirection::~RaycastDirection() = default;

void RaycastDirection::StartRaycast(float timer) {
    // A later start replaces the earlier repeat, so an enemy set up as two types casts at the last rate.
    Cancel("Check");
    Check();
    ScheduleRepeating("Check", timer, timer);
}

void RaycastDirection::Check() {
    Hit hit;
    Obstruction = Physics::Raycast(transform().position(), transform().forward(), hit, dist, layer,
                                   QueryTriggers::Ignore);
    if (Obstruction) hitpoint = hit.point;
}

}  // namespace vl
