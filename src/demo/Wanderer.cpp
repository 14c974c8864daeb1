/*
 * Steps towards a target that a scheduled draw replaces; the first is drawn at start, ahead of the
 * schedule's delay. On early arrival it rests, as MoveTowards does not overshoot.
 */
#include "demo/Wanderer.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace vl {

VL_FIELDS(Wanderer, speed, retargetTime, range, target)
VL_OPERATIONS(Wanderer, Retarget)

void Wanderer::OnStart() {
    Retarget();
    ScheduleRepeating("Retarget", retargetTime, retargetTime);
}

void Wanderer::OnFrame() {
    transform().SetPosition(Vector3::MoveTowards(transform().position(), target, speed * Time::Delta()));
}

void Wanderer::Retarget() { target = {Random::Range(-range, range), 0.0f, Random::Range(-range, range)}; }

}  // namespace vl
