// Base of the touch controls (joystick, look area, buttons): colours, the marker it rests on, and
// the layout hook through which a stored layout moves and scales it.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/InitialPositionMarker.h"
#include "platform/ui/PointerHandler.h"

namespace vl {

class RectTransform;

class OnScreenControl : public Component, public PointerHandler {
    VL_COMPONENT(OnScreenControl)
public:
    Color color{1.0f, 1.0f, 1.0f, 0.5f};         // at rest
    Color pressedColor{1.0f, 1.0f, 1.0f, 0.8f};  // while a finger holds it
    // When set, the control's pivot follows the marker's screen position each frame.
    Ref<InitialPositionMarker> marker;

    void OnCreate() override;  // adds a RectTransform when the entity has none
    void OnDisable() override;

    [[nodiscard]] RectTransform* rectTransform() const;
    [[nodiscard]] bool isHeld() const { return pointer_.has_value(); }
    [[nodiscard]] int heldBy() const { return pointer_.value_or(kNoPointer); }

    // Layout hook: the anchored position (canvas units) and uniform scale a layout text stores.
    [[nodiscard]] Vector2 layoutPosition() const;
    void SetLayoutPosition(Vector2 anchored);
    [[nodiscard]] float layoutScale() const;
    void SetLayoutScale(float scale);

    // Moves the control onto its marker (UiInput calls this before routing each frame).
    virtual void FollowMarker();
    // Lets go of the finger and of everything the control emits (hiding, disabling, scene change).
    virtual void ReleaseControl();

    [[nodiscard]] bool AcceptsPointer() const override;
    [[nodiscard]] bool CatchesAt(Vector2 screenPoint, bool insideRect) const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;

    static constexpr int kNoPointer = -1000000;

protected:
    virtual void OnGrab(const PointerEvent& /*e*/) {}
    virtual void OnLetGo() {}

    std::optional<int> pointer_;
};

}  // namespace vl
