// The push of a blast effect: every physics step, the ragdoll limbs inside its sphere trigger are thrown
// out and up and spun; dropped guns and the player are left alone.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class ExplosionKnoackback : public Component {
    VL_COMPONENT(ExplosionKnoackback)
public:
    ~ExplosionKnoackback() override;

    float explosionForce = 4.0f;  // push at the centre: this × 100 × step time, in newtons; default 4
    float upforce = 10.0f;        // the push's centre lowered by this × 100 × step time, in metres; default 10
    float torque = 0.0f;          // N·m about world up given to each limb per step; default 0
    float extraradius = 0.0f;     // metres the push reaches beyond the sphere; default 0
    float r = 0.0f;               // the sphere trigger's radius, read at creation (metres)

    void OnCreate() override;
    void OnTriggerStay(Collider& other) override;
};

}  // namespace vl
