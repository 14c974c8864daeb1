/*
 * Emits one spark per scheduled call, counts only spawns that succeeded, and books each spark's
 * destruction as it is made.
 */
#include "demo/Fountain.h"

#include "platform/core/Scene.h"
#include "platform/core/Template.h"

namespace vl {

VL_FIELDS(Fountain, every, lifetime, spawned)
VL_OPERATIONS(Fountain, Emit)

void Fountain::OnStart() { ScheduleRepeating("Emit", every, every); }

void Fountain::Emit() {
    if (Entity* spark = Spawn("DemoSpark", transform().position())) {
        ++spawned;
        Destroy(*spark, lifetime);
    }
}

}  // namespace vl
