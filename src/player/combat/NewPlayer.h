// The player's vitals as the level sees them: the health a kill volume takes away.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class NewPlayer : public Component {
    VL_COMPONENT(NewPlayer)
public:
    // Defined beside the field registration, so every program that builds one also registers its fields.
    ~NewPlayer() override;

    float Health = 100.0f;  // points, 100 is full; at 0 or below the player dies
};

}  // namespace vl
