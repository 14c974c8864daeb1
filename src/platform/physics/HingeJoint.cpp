/*
 * Reads the current hinge angle from the Bullet constraint, converting radians to degrees.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/PhysicsInternal.h"

namespace vl {

VL_FIELDS(HingeJoint, useLimits, minAngle, maxAngle)

float HingeJoint::angle() const {
    // Must come first: it syncs the world and confirms that the constraint dereferenced below
    // exists.
    if (!IsConnected()) return 0.0f;
    auto& hinge = static_cast<btHingeConstraint&>(*RecordOf(*this)->constraint);
    return hinge.getHingeAngle() * kDegreesPerRadian;
}

}  // namespace vl
