// Partners of a player part looked up inside its own rig (the controller's object and everything below
// it), never scene-wide, so two players in one scene each bind to their own parts.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"

namespace vl {

class CameraShaker;

namespace rig {

// The object the part's rig hangs from: the controller's object among the part's parents, otherwise the
// top of the part's own hierarchy (a part used on its own).
[[nodiscard]] Entity& Root(const Component& part);

// The first T in the part's rig, inactive objects included; null when the rig has none.
template <class T>
[[nodiscard]] T* Find(const Component& part) {
    return Root(part).GetInChildren<T>(true);
}

// The first object of the part's rig carrying `tag`; null when none does.
[[nodiscard]] Entity* FindTagged(const Component& part, std::string_view tag);

// The rig's camera shake, searched for again only while `cache` is null.
[[nodiscard]] CameraShaker* Shaker(const Component& part, Ref<CameraShaker>& cache);

}  // namespace rig
}  // namespace vl
