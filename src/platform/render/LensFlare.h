// A glow sprite drawn on screen where its entity's position appears, scaled by brightness.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vl {

class LensFlare : public Component {
    VL_COMPONENT(LensFlare)
public:
    float brightness = 1.0f;  // >= 0; 0 draws nothing
    Color color = Color::white();
    float size = 0.25f;  // fraction of the screen height at brightness 1

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vl
