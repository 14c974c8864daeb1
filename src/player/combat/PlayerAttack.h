// The player's melee and ability component as the movement sees it: the flags it reads and the kick
// events the legs forward. The blows, hit volumes and abilities themselves are built on this type.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class PlayerAttack : public Component {
    VL_COMPONENT(PlayerAttack)
public:
    // Defined beside the field registration, so every program that builds one also registers its fields.
    ~PlayerAttack() override;

    bool isatk = false;              // an attack is under way: ends a wall run
    bool isChoosingAbility = false;  // the ability wheel is open: the legs do not turn on the spot

    // Start and end of each kick, at the frames the leg clips mark.
    void StartKick() {}
    void EndKick() {}
    void StartSlideKick() {}
    void EndSlideKick() {}
    void StartKickR() {}
    void EndKickR() {}
    void StartKickL() {}
    void EndKickL() {}
    void StartKickRT() {}
    void EndKickRT() {}
    void StartKickLT() {}
    void EndKickLT() {}
};

}  // namespace vl
