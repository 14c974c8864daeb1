/*
 * Keeps one engine's looks in a list searched by name; Register replaces a look of the same name,
 * so names stay unique.
 */
#include "enemies/BodyLooks.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"

namespace vl {

BodyLooks& BodyLooks::Of(Engine& engine) { return engine.Service<BodyLooks>(); }

BodyLooks& BodyLooks::Current() { return Of(Engine::Current()); }

void BodyLooks::Register(BodyLook look) {
    auto it = std::find_if(looks_.begin(), looks_.end(), [&](const BodyLook& l) { return l.name == look.name; });
    if (it != looks_.end()) *it = std::move(look);
    else looks_.push_back(std::move(look));
}

// Points into looks_, so use the result before the next Register, which may move it.
const BodyLook* BodyLooks::Find(std::string_view name) const {
    for (const BodyLook& look : looks_)
        if (look.name == name) return &look;
    return nullptr;
}

}  // namespace vl
