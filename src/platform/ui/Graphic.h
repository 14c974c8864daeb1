// Base of the visible interface elements: a colour, and whether the element catches the pointer.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vl {

class RectTransform;

class Graphic : public Component {
    VL_COMPONENT(Graphic)
public:
    Color color = Color::white();
    // Catches pointer presses so elements below it receive nothing; a button's picture passes the
    // press on to the button above it in the hierarchy.
    bool raycastTarget = true;

    void OnCreate() override;  // adds a RectTransform when the entity has none

    [[nodiscard]] RectTransform* rectTransform() const;
    // Colour as drawn: `color` times the tint of the selectable that targets this graphic.
    [[nodiscard]] Color drawColor() const;
    void SetTint(const Color& tint) { tint_ = tint; }

private:
    Color tint_ = Color::white();
};

}  // namespace vl
