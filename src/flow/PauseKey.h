// Toggles the hub's pause menu from the keyboard or the gamepad's start button (Escape, P).
#pragma once

#include "flow/Levelmanager.h"
#include "platform/core/Component.h"

namespace vl {

class PauseKey : public Component {
    VL_COMPONENT(PauseKey)
public:
    Ref<Levelmanager> hub;

    void OnFrame() override;
};

}  // namespace vl
