// Positional sway of an object against the player's motion and the look input.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class RigidbodyFirstPersonController;

class WDragRotation : public Component {
    VL_COMPONENT(WDragRotation)
public:
    float mouseamount = 0.1f;  // sway per unit of look input, m; default 0.1
    float amount = 0.02f;      // sideways/vertical sway per m/s; default 0.02
    float amountZ = 0.02f;     // forward sway per m/s; default 0.02
    float maxamount = 0.02f;   // limit of the sideways/vertical offset, m; default 0.02
    float maxamountZ = 0.02f;  // limit of the forward offset, m; default 0.02
    float Smooth = 3.0f;       // follow rate, 1/s; default 3
    Vector3 def;               // rest local position, taken on the first tick

    void OnStart() override;
    void OnFrame() override;

private:
    Ref<RigidbodyFirstPersonController> c_;
};

}  // namespace vl
