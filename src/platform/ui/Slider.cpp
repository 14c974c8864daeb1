/*
 * Keeps a number within a range and shows it by moving the anchors of the fill and the handle. A
 * press or drag is turned into a fraction of the slider's screen rectangle, then into a value that
 * SetValue constrains, displays and reports if it changed. The visuals only set anchors, so the
 * parts move at the next layout.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace vl {

VL_FIELDS(Slider, minValue, maxValue, value, wholeNumbers, direction)
VL_OPERATIONS(Slider, SetValue)

float Slider::Constrain(float v) const {
    // The limits may be given in either order.
    const float lo = Mathf::Min(minValue, maxValue);
    const float hi = Mathf::Max(minValue, maxValue);
    // NaN would pass through the clamp, so any non-finite input becomes the lower limit, positive
    // infinity included.
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    // Swapped limits work too: minimum 10, maximum 0 and value 4 give -6 / -10 = 0.6.
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value;
    value = Constrain(v);
    UpdateVisuals();
    // Compares constrained values, so dragging on beyond an end reports nothing more.
    if (value != before && !onValueChanged.operation.empty()) onValueChanged.Invoke("Slider '" + name() + "'", value);
}

// Brings the initial value into range without reporting it as a change.
void Slider::OnStart() { SetValueWithoutNotify(value); }

void Slider::OnFrame() {
    // Keeps the visuals right after game code writes `value` directly.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    // Writes one axis only, so the anchors across the slider keep their own setting.
    auto set = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    // The fill grows from the end where the value is lowest: at 0.25 it covers 0 to 0.25, or 0.75
    // to 1 when reversed.
    if (RectTransform* fill = fillRect.Get()) {
        set(fill->anchorMin, reversed ? 1.0f - t : 0.0f);
        set(fill->anchorMax, reversed ? 1.0f : t);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1.0f - t : t;
        set(handle->anchorMin, at);
        set(handle->anchorMax, at);
    }
}

void Slider::SetFromScreenPoint(Vector2 p) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->screenRect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = horizontal ? r.width : r.height;
    // Before the first layout, or when squashed to nothing, the rectangle has no length to divide
    // by.
    if (length <= 0.0f) return;
    float t = horizontal ? (p.x - r.x) / length : (p.y - r.y) / length;
    t = Mathf::Clamp01(t);
    // For RightToLeft, a point a quarter of the way from the left edge gives 0.75.
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromScreenPoint(e.position);
}

void Slider::OnPointerDrag(const PointerEvent& e) { SetFromScreenPoint(e.position); }

}  // namespace vl
