#include "player/movement/DetectObstruction.h"

#include "platform/physics/Collider.h"

namespace vl {

VL_FIELDS(DetectObstruction, ObjectTagName, Obstruction)

void DetectObstruction::Report(Entity& source) {
    Obstruction = true;
    if (Object.empty()) Object.emplace_back(source);
    else Object[0] = Ref<Entity>(source);
}

void DetectObstruction::OnTriggerStay(Collider& other) {
    if (ObjectTagName.empty() || other.isTrigger) return;
    if (other.entity().CompareTag(ObjectTagName)) Report(other.entity());
}

void DetectObstruction::OnTriggerExit(Collider& /*other*/) { Obstruction = false; }

}  // namespace vl
