/*
 * Keeps at most one controller per name in a vector that belongs to an engine service and is
 * searched from front to back.
 */
#include "platform/anim/AnimatorControllers.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"

namespace vl {

AnimatorControllers& AnimatorControllers::Of(Engine& engine) { return engine.Service<AnimatorControllers>(); }

AnimatorControllers& AnimatorControllers::Current() { return Of(Engine::Current()); }

void AnimatorControllers::Register(AnimatorControllerPtr controller) {
    // Null is dropped here because both searches dereference every stored entry unchecked.
    if (!controller) return;
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](const AnimatorControllerPtr& c) { return c->name() == controller->name(); });
    // Only the slot's pointer changes; whoever still shares the old controller keeps it alive.
    if (it != controllers_.end()) *it = std::move(controller);
    else controllers_.push_back(std::move(controller));
}

AnimatorControllerPtr AnimatorControllers::Find(std::string_view controllerName) const {
    for (const auto& c : controllers_)
        if (c->name() == controllerName) return c;
    return nullptr;
}

}  // namespace vl
