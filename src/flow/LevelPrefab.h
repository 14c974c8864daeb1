// Marks a template as a track piece that LevelGeneratorNew can stack, and says where the next one joins.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class LevelPrefab : public Component {
    VL_COMPONENT(LevelPrefab)
public:
    // Out of line: it keeps the type's vtable, and so its registration, in the .cpp every user links.
    ~LevelPrefab() override;

    // The piece's exit: the next piece starts at its position, turned as it is. Unset keeps the next
    // piece where this one started.
    Ref<Entity> End;
};

}  // namespace vl
