// Level-object data for ladders and monkey-bar rigs: where the player takes hold and the rig's two ends.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class ClimbObject : public Component {
    VL_COMPONENT(ClimbObject)
public:
    Ref<Entity> StartObject;       // ladder: where the player hangs; monkey bars: the anchor at the first end
    Ref<Entity> StartObject2;      // monkey bars: the anchor at the second end
    Ref<Entity> ObjPosReference;   // monkey bars: marks the first end
    Ref<Entity> ObjPosReference2;  // monkey bars: marks the second end
};

}  // namespace vl
