// What a collision callback receives: the other collider and the touching points of this step.
#pragma once

#include <span>

#include "platform/math/Vector3.h"

namespace vl {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point;       // world space, midway between the two surfaces
    Vector3 normal;      // unit, from the other collider towards this one
    float separation = 0.0f;  // metres; negative while the shapes overlap
};

// Valid only during the callback: keep copies, not the object or its points.
struct Contact {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for static scenery
    Collider* thisCollider = nullptr;  // which of ours was touched
    // Velocity of this collider's body minus the other's, at the start of the step (m/s): its
    // length is the impact speed on enter. Zero on exit.
    Vector3 relativeVelocity;
    // Total impulse the solver applied this step to push this side away from the other (N*s).
    Vector3 impulse;
    std::span<const ContactPoint> points;  // empty on exit
};

}  // namespace vl
