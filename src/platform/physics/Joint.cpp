/*
 * Registers the joint with its scene's physics world on enable, removes it on disable and reports
 * whether a constraint currently exists.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsInternal.h"

namespace vl {

VL_FIELDS(Joint, anchor, axis, breakForce, enableCollision)

void Joint::OnEnable() { scene().System<PhysicsWorld>().Register(*this); }

void Joint::OnDisable() {
    if (world_ != nullptr) world_->Unregister(*this);
}

bool Joint::IsConnected() const {
    if (world_ == nullptr || broken_) return false;
    // The constraint may be made during this sync, so the record is read only afterwards.
    world_->Sync();
    const JointRec* rec = RecordOf(*this);
    return rec != nullptr && rec->constraint != nullptr;
}

}  // namespace vl
