// The finish trigger of a hand-built level: it recognises the player and does nothing more.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class LevelFinish : public Component {
    VL_COMPONENT(LevelFinish)
public:
    void OnTriggerEnter(Collider& other) override;

    // Whether the player's collider has entered; kept for a finish screen, read by nothing yet.
    [[nodiscard]] bool playerEntered() const { return playerEntered_; }

private:
    bool playerEntered_ = false;
};

}  // namespace vl
