// Speed factors of the player controller; the slide halves them while crouched.
#pragma once

namespace vl {

struct MovementSettings {
    float ForwardSpeed = 8.0f;   // factor for forward input; default 8
    float BackwardSpeed = 4.0f;  // factor for backward input; default 4
    float StrafeSpeed = 4.0f;    // factor for sideways input; default 4
    float JumpForce = 30.0f;     // upward impulse of a ground jump, N*s; default 30
};

}  // namespace vl
