// Lets the body turn about one axis through the anchor, optionally between two angles.
#pragma once

#include "platform/physics/Joint.h"

namespace vl {

class HingeJoint : public Joint {
    VL_COMPONENT_DERIVED(HingeJoint, Joint)
public:
    bool useLimits = false;
    // Degrees from the rest pose, turning as Quaternion::AngleAxis(angle, axis) turns; in
    // [-180, 180], min <= max. Read at every step.
    float minAngle = -90.0f;  // default -90
    float maxAngle = 90.0f;   // default 90

    [[nodiscard]] JointKind kind() const override { return JointKind::Hinge; }
    // Degrees this body has turned about the axis from the rest pose, relative to the connected one.
    [[nodiscard]] float angle() const;
};

}  // namespace vl
