// A drag area for looking around: the finger that began on it turns the view by its movement.
#pragma once

#include <string>

#include "platform/ui/OnScreenControl.h"

namespace vl {

class OnScreenLookArea : public OnScreenControl {
    VL_COMPONENT_DERIVED(OnScreenLookArea, OnScreenControl)
public:
    float sensitivity = 0.1f;  // axis units per canvas unit dragged
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";

    OnScreenLookArea() { color = Color::clear(); pressedColor = Color::clear(); }

    // The look delta this frame (axis units); 0 on frames the finger did not move.
    [[nodiscard]] Vector2 delta() const { return delta_; }
    void OnPointerDrag(const PointerEvent& e) override;
    // Clears the frame's delta before routing (UiInput calls it).
    void BeginFrame() { delta_ = Vector2::zero(); }

protected:
    void OnLetGo() override { delta_ = Vector2::zero(); }

private:
    Vector2 delta_;
};

}  // namespace vl
