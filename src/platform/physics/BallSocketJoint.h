// Lets the body swing and twist about the anchor, within a cone around the axis and a twist range
// about it.
#pragma once

#include "platform/physics/Joint.h"

namespace vl {

class BallSocketJoint : public Joint {
    VL_COMPONENT_DERIVED(BallSocketJoint, Joint)
public:
    // Degrees, read at every step. 180 for both leaves the ball free; otherwise each is held
    // within [0, kMaxLimit].
    float swingLimit = 180.0f;  // half-angle of the cone the axis may swing in; default free
    float twistLimit = 180.0f;  // turn either way about the axis; default free
    static constexpr float kMaxLimit = 175.0f;  // degrees; beyond it the cone solver loses its sense

    [[nodiscard]] JointKind kind() const override { return JointKind::BallSocket; }
};

}  // namespace vl
