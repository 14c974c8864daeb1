/*
 * Keeps one flag and one object reference, set while a tagged solid collider stays inside and
 * shared with child volumes through Report and Clear.
 */
#include "player/movement/DetectObstruction.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace vl {

bool RidesSameBody(const Component& volume, const Collider& other) {
    const Collider* own = volume.Get<Collider>();
    const Rigidbody* body = own != nullptr ? own->attachedRigidbody() : nullptr;
    // Without the null test, two colliders that both lack a body would count as riding the same
    // one.
    return body != nullptr && other.attachedRigidbody() == body;
}

VL_FIELDS(DetectObstruction, ObjectTagName, Obstruction)

void DetectObstruction::Report(Entity& source) {
    Obstruction = true;
    if (Object.empty()) Object.emplace_back(source);
    else Object[0] = Ref<Entity>(source);
}

void DetectObstruction::OnTriggerStay(Collider& other) {
    if (ObjectTagName.empty() || other.isTrigger || RidesSameBody(*this, other)) return;
    if (other.entity().CompareTag(ObjectTagName)) Report(other.entity());
}

// Only the flag drops; element 0 still holds the last object reported.
void DetectObstruction::OnTriggerExit(Collider& /*other*/) { Clear(); }

}  // namespace vl
