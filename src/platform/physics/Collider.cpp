/*
 * Registers the collider with the physics world of its scene on enable and removes it on disable.
 * The queries bring that world up to date before reading the collider's record.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"

namespace vl {

VL_FIELDS(Collider, isTrigger, center)

void Collider::OnEnable() { scene().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (world_ != nullptr) world_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_ != nullptr) world_->Sync();
    const ColliderRec* rec = RecordOf(*this);
    // The record can still point to a body that is no longer alive, so that is checked before
    // handing out rb.
    return rec != nullptr && rec->body != nullptr && rec->body->alive ? rec->body->rb : nullptr;
}

Bounds Collider::bounds() const {
    if (world_ == nullptr) {
        const Vector3 p = transform().position();
        return {p, p};
    }
    world_->Sync();
    const ColliderRec* rec = RecordOf(*this);
    return world_->impl().BoundsOf(*rec);
}

}  // namespace vl
