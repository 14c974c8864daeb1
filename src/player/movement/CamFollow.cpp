/*
 * Moves a fraction of the remaining gap each step, so it slows as it nears: at 0.125, 8 m becomes
 * 7 m.
 */
#include "player/movement/CamFollow.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace vl {

VL_FIELDS(CamFollow, target, smoothSpeed, desiredPositionObj)

void CamFollow::OnPhysicsStep() {
    Transform& self = transform();
    if (Entity* desired = desiredPositionObj.Get())
        self.SetPosition(Vector3::Lerp(self.position(), desired->transform().position(), Mathf::Clamp01(smoothSpeed)));
    // Aimed after the move, from the new position.
    if (Entity* looked = target.Get()) self.LookAt(looked->transform().position());
}

}  // namespace vl
