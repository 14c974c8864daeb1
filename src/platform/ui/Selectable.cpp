/*
 * Holds the press and hover state shared by the operable widgets, and the click of a button.
 * Pointer calls set the flags, state() reduces them to one value and stateColor() maps that to a
 * tint. A button clicks when the pointer that pressed it lifts over it.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Entity.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace vl {

VL_FIELDS(Selectable, interactable, normalColor, highlightedColor, pressedColor, disabledColor)
VL_OPERATIONS(Button, Press)

void Selectable::OnCreate() {
    if (entity().Get<RectTransform>() == nullptr) entity().Add<RectTransform>();
    // A graphic that is already assigned is kept.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(entity().Get<Graphic>());
}

void Selectable::OnDisable() {
    // Without this reset, an element disabled during a press would still look pressed when enabled
    // again.
    pressed_ = false;
    hovered_ = false;
}

RectTransform* Selectable::rectTransform() const { return entity().Get<RectTransform>(); }

SelectionState Selectable::state() const {
    // The order is the priority: disabled hides a press, and a press hides the highlight.
    if (!interactable) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::stateColor() const {
    switch (state()) {
        case SelectionState::Disabled: return disabledColor;
        case SelectionState::Pressed: return pressedColor;
        case SelectionState::Highlighted: return highlightedColor;
        case SelectionState::Normal: break;
    }
    return normalColor;
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    pressed_ = true;
    pressPointer_ = e.pointerId;
}

void Selectable::OnPointerUp(const PointerEvent& /*e*/, bool /*over*/) { pressed_ = false; }

namespace {
std::function<void()>& ClickFeedback() {
    static std::function<void()> feedback;
    return feedback;
}
}  // namespace

void Button::SetClickFeedback(std::function<void()> feedback) { ClickFeedback() = std::move(feedback); }

void Button::Click() {
    // Checked here as well because Click can be called without a pointer event.
    if (!interactable || !isActiveAndEnabled()) return;
    if (ClickFeedback()) ClickFeedback()();
    InvokeAll(onClick, "Button '" + name() + "'");
}

void Button::OnPointerUp(const PointerEvent& e, bool over) {
    // Clears the press first, so click operations already see the button released.
    Selectable::OnPointerUp(e, over);
    if (over) Click();
}

}  // namespace vl
