// A value between min and max set by dragging; changes are reported to a bound operation.
#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/OperationBinding.h"
#include "platform/ui/Selectable.h"

namespace vl {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    VL_COMPONENT_DERIVED(Slider, Selectable)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;  // writing the field directly does not notify; SetValue does
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Optional parts moved with the value: the fill stretches to it, the handle sits on it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    OperationBinding onValueChanged;  // called with the new value

    void OnStart() override;
    void OnFrame() override;

    // Clamps (and rounds for whole numbers); notifies the binding when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;

private:
    [[nodiscard]] float Constrain(float v) const;
    void SetFromScreenPoint(Vector2 p);
    void UpdateVisuals();
};

}  // namespace vl
