// Reloads the active scene at once: no fade, no delay.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class RestartUI : public Component {
    VL_COMPONENT(RestartUI)
public:
    // Out of line, so the vtable lives in this file and its operations register wherever the
    // component is used (buttons reach them by name only).
    ~RestartUI() override;

    void Restart();
};

}  // namespace vl
