// Ends the application (a menu's quit button).
#pragma once

#include "platform/core/Component.h"

namespace vl {

class QuitGame : public Component {
    VL_COMPONENT(QuitGame)
public:
    // Out of line, so the vtable lives in this file and its operations register wherever the
    // component is used (buttons reach them by name only).
    ~QuitGame() override;

    void Quit();
};

}  // namespace vl
