// A light source: directional (along its entity's forward) or point (at its position, within range).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vl {

enum class LightType { Directional, Point };

class Light : public Component {
    VL_COMPONENT(Light)
public:
    Light() = default;
    explicit Light(LightType type, Color color = Color::white(), float intensity = 1.0f)
        : type(type), color(color), intensity(intensity) {}

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;  // multiplier, >= 0
    float range = 10.0f;     // metres, point lights fade to nothing at this distance

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vl
