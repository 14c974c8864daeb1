// Secondary free-look view: while the movement steers the body, the look input turns this view within limits.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class SimpleMouseRotator : public Component {
    VL_COMPONENT(SimpleMouseRotator)
public:
    float maxY = 0.0f;  // yaw target limits, degrees; scene
    float minY = 0.0f;
    float maxX = 0.0f;  // pitch target limits, degrees; scene
    float minX = 0.0f;
    float rotationSpeed = 10.0f;  // degrees per unit of look input; replaced on the first tick by the yaw sensitivity
    float dampingTime = 0.2f;     // smoothing time of the followed angles, s
    bool autoZeroVerticalOnMobile = true;
    bool autoZeroHorizontalOnMobile = false;
    bool relative = true;  // false: the pointer position drives the angles
    bool isrotate = false;  // apply the followed angles to the object

    void OnStart() override;
    void OnFrame() override;
    void ResetRotation();

    [[nodiscard]] Vector3 targetAngles() const { return m_TargetAngles; }
    [[nodiscard]] Vector3 followAngles() const { return m_FollowAngles; }

private:
    Vector3 m_TargetAngles;
    Vector3 m_FollowAngles;
    Vector3 m_FollowVelocity;
    Quaternion m_OriginalRotation;
};

}  // namespace vl
