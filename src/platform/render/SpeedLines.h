// Speed-lines overlay: streaks radiating from where the entity's forward points on screen,
// denser as `speed` rises. Shown while the component is enabled and its entity active.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vl {

class SpeedLines : public Component {
    VL_COMPONENT(SpeedLines)
public:
    float speed = 0.0f;            // game-set ratio, typically speed / top speed; 0 hides the lines
    float amount = 1.0f;           // overall strength multiplier, [0, 1]
    Color color{1.0f, 1.0f, 1.0f, 0.35f};
    int lineCount = 48;            // streaks at full strength

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vl
