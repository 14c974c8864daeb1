// Base of the widgets the player operates (buttons, sliders, input fields): interactable flag and
// the colour tint of their states.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace vl {

class RectTransform;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
    VL_COMPONENT(Selectable)
public:
    bool interactable = true;
    bool takesLockedPointer = false;  // pressed by the mouse while the cursor is locked too
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;  // tinted by the state; the entity's own graphic when unset

    void OnCreate() override;
    void OnDisable() override;

    [[nodiscard]] RectTransform* rectTransform() const;
    [[nodiscard]] SelectionState state() const;
    [[nodiscard]] Color stateColor() const;
    [[nodiscard]] bool isPressed() const { return pressed_; }

    [[nodiscard]] bool AcceptsPointer() const override { return interactable && isActiveAndEnabled(); }
    [[nodiscard]] bool TakesLockedPointer() const override { return takesLockedPointer; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnHover(bool hovered) override { hovered_ = hovered; }

protected:
    bool pressed_ = false;
    bool hovered_ = false;
    int pressPointer_ = kMousePointerId;
};

}  // namespace vl
