// A sphere around the collider's centre; non-uniform scale uses the largest axis.
#pragma once

#include "platform/physics/Collider.h"

namespace vl {

class SphereCollider : public Collider {
    VL_COMPONENT_DERIVED(SphereCollider, Collider)
public:
    float radius = 0.5f;  // metres, default 0.5; below 0.0001 (or NaN) clamped with one log line

    [[nodiscard]] ShapeDesc Describe() const override;
};

}  // namespace vl
