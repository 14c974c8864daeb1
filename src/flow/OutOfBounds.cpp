#include "flow/OutOfBounds.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"

namespace vl {

Component* FindPlayerVitals(Entity& colliderObject) {
    if (Component* c = colliderObject.GetByTypeName("NewPlayer")) return c;
    for (const Transform* child : colliderObject.transform().children())
        if (Component* c = FindPlayerVitals(child->entity())) return c;
    return nullptr;
}

void OutOfBounds::OnTriggerEnter(Collider& other) {
    if (!other.entity().CompareTag("Player")) return;
    Component* vitals = FindPlayerVitals(other.entity());
    if (vitals == nullptr) return;
    const FieldInfo* field = vitals->GetType().FindField("Health");
    if (float* health = field != nullptr ? field->As<float>(*vitals) : nullptr) *health -= kDamage;
}

}  // namespace vl
