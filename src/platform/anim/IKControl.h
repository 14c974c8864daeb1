// Aiming by inverse kinematics, reduced to what the game needs: while enabled, the entity turns to
// look at a target, blended by weight.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class Entity;

class IKControl : public Component {
    VL_COMPONENT(IKControl)
public:
    Ref<Entity> target;       // aimed at when set; otherwise targetPosition
    Vector3 targetPosition;   // world, metres
    bool useTargetPosition = false;
    float weight = 1.0f;      // 0..1, 0 leaves the animated pose untouched
    Vector3 aimAxis{0.0f, 0.0f, 1.0f};  // local direction that should point at the target

    // Runs after the frame ticks, so it overrides this frame's animated pose.
    void OnAfterFrame() override;

    [[nodiscard]] bool HasTarget() const;
    [[nodiscard]] Vector3 TargetPoint() const;
};

}  // namespace vl
