/*
 * Depth-first search for a component by type name: the root first, then its children in order,
 * stopping at the first match.
 */
#include "player/movement/PartnerField.h"

#include "platform/core/Transform.h"

namespace vl {

Component* FindComponentByTypeName(Entity& root, std::string_view typeName) {
    if (Component* c = root.GetByTypeName(typeName)) return c;
    for (const Transform* child : root.transform().children())
        if (Component* c = FindComponentByTypeName(child->entity(), typeName)) return c;
    return nullptr;
}

}  // namespace vl
