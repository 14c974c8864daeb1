// A level trigger volume that lifts and pushes the player while it stays inside holding jump.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Jumpboost : public Component {
    VL_COMPONENT(Jumpboost)
public:
    float JumpBoost = 0.0f;   // N, local up force per physics step; scene
    float FrontBoost = 0.0f;  // N, local forward force per physics step; scene

    void OnTriggerStay(Collider& other) override;
};

}  // namespace vl
