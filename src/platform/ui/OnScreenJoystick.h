// The movement stick: a finger that lands on it drives two named axes until that finger lifts.
// Fixed mode: the stick stays put and only presses on its base take it. Dynamic mode: a press
// anywhere in the control's rectangle re-centres the stick under the thumb. A stick may also hold a key
// while it is held, so one thumb both opens something and steers it.
#pragma once

#include <string>

#include "platform/ui/OnScreenControl.h"

namespace vl {

enum class JoystickMode { Fixed, Dynamic };

class OnScreenJoystick : public OnScreenControl {
    VL_COMPONENT_DERIVED(OnScreenJoystick, OnScreenControl)
public:
    JoystickMode mode = JoystickMode::Fixed;
    float radius = 80.0f;      // canvas units, before scale: how far the thumb travels for full deflection
    float thumbRadius = 35.0f; // canvas units, before scale
    float deadZone = 0.1f;     // fraction of full deflection that reads as 0; the rest is rescaled to 0..1
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    int keyCode = 0;          // held down while a finger holds the stick (0: none), like a button's
    std::string label;        // drawn on the base; may be empty
    float labelSize = 28.0f;  // canvas units

    // The stick's value in [-1, 1] on each axis, length at most 1.
    [[nodiscard]] Vector2 value() const { return value_; }
    // The base centre and the thumb on screen (pixels, y up), for drawing.
    [[nodiscard]] Vector2 baseCenter() const;
    [[nodiscard]] Vector2 thumbPosition() const;
    [[nodiscard]] float screenRadius() const;

    // Where the base rests: the marker in dynamic mode (when set), else the rectangle's centre.
    [[nodiscard]] Vector2 restCenter() const;

    void OnPointerDrag(const PointerEvent& e) override;
    // Fixed mode also takes presses on the base circle; dynamic mode takes its whole rectangle.
    [[nodiscard]] bool CatchesAt(Vector2 screenPoint, bool insideRect) const override;
    // Dynamic mode keeps its area in place; only the rest position follows the marker.
    void FollowMarker() override;

protected:
    void OnGrab(const PointerEvent& e) override;
    void OnLetGo() override;

private:
    void Drive(Vector2 screenPoint);

    Vector2 value_;
    Vector2 grabCenter_;  // base centre while held (dynamic mode re-centres it)
    Vector2 thumb_;
};

}  // namespace vl
