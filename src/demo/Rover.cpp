/*
 * Samples input each frame, moves in world space by the raw axis, and counts presses rather than
 * held frames.
 */
#include "demo/Rover.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace vl {

VL_FIELDS(Rover, speed, steer, jumping, jumps)

void Rover::OnFrame() {
    steer = Input::AxisRaw("Horizontal");
    jumping = Input::Button("Jump");
    if (Input::ButtonDown("Jump")) ++jumps;
    transform().Translate({steer * speed * Time::Delta(), 0.0f, 0.0f}, Space::World);
}

}  // namespace vl
