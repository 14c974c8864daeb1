// Rises while it lives.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Spark : public Component {
    VL_COMPONENT(Spark)
public:
    float rise = 1.0f;  // metres per second
    float age = 0.0f;   // seconds

    void OnFrame() override;
};

}  // namespace vl
