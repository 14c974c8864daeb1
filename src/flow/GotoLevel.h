// Loads its scene at once, without a transition.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class GotoLevel : public Component {
    VL_COMPONENT(GotoLevel)
public:
    // Out of line, so the vtable lives in this file and its operations register wherever the
    // component is used (buttons reach them by name only).
    ~GotoLevel() override;

    int Buildindex = 0;  // scene to load (build index)

    void LoadScene(int startgame);
};

}  // namespace vl
