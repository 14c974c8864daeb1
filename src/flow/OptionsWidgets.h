// Small helpers the options screens share: showing a stored value on a slider, a text or a check box.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vl::optionswidgets {

// A whole-number slider from 0 to 100 at `percent`, without calling its change operation.
inline void PreparePercent(const Ref<Slider>& slider, int percent) {
    if (Slider* s = slider.Get()) {
        s->minValue = 0.0f;
        s->maxValue = 100.0f;
        s->wholeNumbers = true;
        s->SetValueWithoutNotify(static_cast<float>(percent));
    }
}

inline void Write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get(); t != nullptr && t->text != text) t->text = text;
}

inline void Mark(const Ref<RawImage>& box, bool on, const std::string& checked, const std::string& unchecked) {
    if (RawImage* r = box.Get()) r->texture = on ? checked : unchecked;
}

}  // namespace vl::optionswidgets
