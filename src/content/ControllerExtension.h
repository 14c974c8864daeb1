// Adding states to an animator controller that is already registered: content parts that build on the
// player's own controllers add their states this way.
#pragma once

#include <memory>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllers.h"

namespace vl::content {

// A state that plays once and returns to `back`; a state already present gets the new clip.
inline void OneShot(AnimatorLayer& layer, const char* name, ClipPtr clip, const char* back) {
    if (const int found = layer.FindState(name); found >= 0) {
        layer.states[static_cast<std::size_t>(found)].clip = std::move(clip);
        return;
    }
    layer.AddState(name, std::move(clip)).AddTransition(back).ExitTime(1.0f).Duration(0.1f, true);
}

// Re-registers the controller `name` as a copy whose base layer `add` has extended; nothing when absent.
template <class Fn>
void Extend(const char* name, Fn add) {
    const AnimatorControllerPtr base = AnimatorControllers::Current().Find(name);
    if (!base || base->layers().empty()) return;
    auto copy = std::make_shared<AnimatorController>(*base);
    add(copy->layers()[0]);
    AnimatorControllers::Current().Register(copy);
}

}  // namespace vl::content
