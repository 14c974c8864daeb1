// A run of text laid out inside its rectangle: colour, size, alignment and word wrap.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace vl {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
    VL_COMPONENT_DERIVED(Text, Graphic)
public:
    std::string text;             // UTF-8; "\n" breaks lines
    float fontSize = 14.0f;       // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;             // breaks lines at spaces to fit the rectangle's width
    float lineSpacing = 1.0f;     // multiple of the font's line height

    Text() { raycastTarget = false; }
};

}  // namespace vl
