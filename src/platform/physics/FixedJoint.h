// Holds two bodies (or a body and the world) in the pose they had when the joint was made.
#pragma once

#include "platform/physics/Joint.h"

namespace vl {

class FixedJoint : public Joint {
    VL_COMPONENT_DERIVED(FixedJoint, Joint)
public:
    [[nodiscard]] JointKind kind() const override { return JointKind::Fixed; }
};

}  // namespace vl
