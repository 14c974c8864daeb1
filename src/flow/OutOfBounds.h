// A kill volume: the player's collider entering it takes 1000 from the vitals' `Health`.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class OutOfBounds : public Component {
    VL_COMPONENT(OutOfBounds)
public:
    static constexpr float kDamage = 1000.0f;  // more than any health the player can have

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace vl
