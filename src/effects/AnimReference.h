// Animation-event hooks that show and hide one object (a magazine in the hand, a grenade before
// the throw).
#pragma once

#include "platform/core/Component.h"

namespace vl {

class AnimReference : public Component {
    VL_COMPONENT(AnimReference)
public:
    // Out of line: it keeps the type's vtable, and so its registration, in the .cpp every user links.
    ~AnimReference() override;

    Ref<Entity> object1;  // the object the animation shows and hides; scene

    void ActiveObject1();
    void Disablebject1();
};

}  // namespace vl
