/*
 * Passes a press of either pause key to the hub, if set.
 */
#include "flow/PauseKey.h"

#include "platform/input/Input.h"

namespace vl {

void PauseKey::OnFrame() {
    if (hub && (Input::KeyDown(KeyCode::kEscape) || Input::KeyDown(KeyCode::kP))) hub->PauseButton();
}

}  // namespace vl
