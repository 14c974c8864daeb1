// Spawns short-lived "DemoSpark" copies on a repeating named operation.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Fountain : public Component {
    VL_COMPONENT(Fountain)
public:
    float every = 0.5f;     // seconds between sparks, > 0
    float lifetime = 1.2f;  // seconds a spark lives
    int spawned = 0;

    void OnStart() override;
    void Emit();
};

}  // namespace vl
