/*
 * Slides each frame in the direction that the scheduled Turn flips, so distance follows frame time
 * and reversals follow the period.
 */
#include "demo/Shuttle.h"

#include "platform/core/Time.h"

namespace vl {

VL_FIELDS(Shuttle, speed, period, direction, turns)
VL_OPERATIONS(Shuttle, Turn)

void Shuttle::OnStart() { ScheduleRepeating("Turn", period, period); }

void Shuttle::OnFrame() {
    transform().Translate({static_cast<float>(direction) * speed * Time::Delta(), 0.0f, 0.0f}, Space::World);
}

void Shuttle::Turn() {
    direction = -direction;
    ++turns;
}

}  // namespace vl
