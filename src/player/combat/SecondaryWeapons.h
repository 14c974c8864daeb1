// The player's secondary weapons as the movement sees them: whether a weapon action is running.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class SecondaryWeapons : public Component {
    VL_COMPONENT(SecondaryWeapons)
public:
    // Defined beside the field registration, so every program that builds one also registers its fields.
    ~SecondaryWeapons() override;

    bool IsAction = false;  // a throw, swing or drink is under way: no landing roll starts
};

}  // namespace vl
