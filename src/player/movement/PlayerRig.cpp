/*
 * Finds a part's partners by walking up to the rig's root and searching down from there.
 */
#include "player/movement/PlayerRig.h"

#include "platform/core/Transform.h"
#include "platform/render/CameraShake.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl::rig {

namespace {

// Depth-first with the starting object included, so a tag on the root itself wins.
Entity* FindTaggedBelow(Entity& e, std::string_view tag) {
    if (e.CompareTag(tag)) return &e;
    for (const Transform* child : e.transform().children())
        if (Entity* found = FindTaggedBelow(child->entity(), tag)) return found;
    return nullptr;
}

}  // namespace

// Without a controller above the part, climbs until a transform has no parent.
Entity& Root(const Component& part) {
    if (RigidbodyFirstPersonController* c = part.GetInParent<RigidbodyFirstPersonController>()) return c->entity();
    Transform* top = &part.transform();
    while (top->parent() != nullptr) top = top->parent();
    return top->entity();
}

Entity* FindTagged(const Component& part, std::string_view tag) { return FindTaggedBelow(Root(part), tag); }

// A failed search leaves the cache null, so the next call searches again.
CameraShaker* Shaker(const Component& part, Ref<CameraShaker>& cache) {
    if (!cache) cache = Find<CameraShaker>(part);
    return cache.Get();
}

}  // namespace vl::rig
