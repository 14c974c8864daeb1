// A capsule (cylinder with round ends) along one local axis, the usual body of a character.
//
// Changing height or centre at run time (crouching) reshapes the body in place: the entity does not
// move and the velocity is kept. Lower `center` by half the height change to keep the feet where
// they are; if the centre stays, the body drops by that half onto whatever is below.
#pragma once

#include "platform/physics/Collider.h"

namespace vl {

class CapsuleCollider : public Collider {
    VL_COMPONENT_DERIVED(CapsuleCollider, Collider)
public:
    float radius = 0.5f;  // metres, default 0.5; below 0.0001 (or NaN) clamped with one log line
    // Metres end to end including both caps, default 2; a height below 2 * radius gives a sphere.
    float height = 2.0f;
    int direction = 1;  // axis: 0 x, 1 y (default), 2 z; others read as 1 with one log line

    [[nodiscard]] ShapeDesc Describe() const override;
};

}  // namespace vl
