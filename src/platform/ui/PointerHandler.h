// What an interface element implements to receive presses, drags and releases from UiInput.
#pragma once

#include "platform/math/Vector2.h"

namespace vl {

// The mouse is one more finger with this id.
inline constexpr int kMousePointerId = -1;

struct PointerEvent {
    int pointerId = kMousePointerId;
    Vector2 position;       // screen pixels, y up
    Vector2 delta;          // movement since the previous frame, screen pixels
    Vector2 pressPosition;  // where this finger went down
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // False while the element must not receive (not interactable, hidden); it still blocks presses.
    [[nodiscard]] virtual bool AcceptsPointer() const = 0;
    // Whether a press of the mouse lands here even while the cursor is locked to mouse look (a pause
    // button in play); every other element hears the mouse only while the cursor is free.
    [[nodiscard]] virtual bool TakesLockedPointer() const { return false; }
    // Whether a press at this point lands on the element; `insideRect` is its rectangle's answer.
    [[nodiscard]] virtual bool CatchesAt(Vector2 /*screenPoint*/, bool insideRect) const { return insideRect; }
    // A finger went down on this element; it keeps the finger until it lifts.
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
    // `over`: the finger lifted over this element (a click for buttons).
    virtual void OnPointerUp(const PointerEvent& /*e*/, bool /*over*/) {}
    // The mouse rests over the element with no button held (highlight).
    virtual void OnHover(bool /*hovered*/) {}
    // Another element took the press focus (input fields end their edit).
    virtual void OnFocusLost() {}
};

}  // namespace vl
