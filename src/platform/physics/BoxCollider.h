// A box around the collider's centre.
#pragma once

#include "platform/physics/Collider.h"

namespace vl {

class BoxCollider : public Collider {
    VL_COMPONENT_DERIVED(BoxCollider, Collider)
public:
    // Metres, full edge lengths before the entity's scale; default 1 m cube. Components below
    // 0.0001 m (zero, negative, NaN) are clamped to that with one log line.
    Vector3 size = Vector3::one();

    [[nodiscard]] ShapeDesc Describe() const override;
};

}  // namespace vl
