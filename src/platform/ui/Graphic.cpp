/*
 * Makes sure a graphic's entity has a rectangle to be laid out in, and works out the colour it is
 * drawn with.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Entity.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vl {

VL_FIELDS(Graphic, color, raycastTarget)
VL_FIELDS(Text, text, fontSize, alignment, wrap, lineSpacing)
VL_FIELDS(Image, sprite, fillMethod, fillOrigin, fillAmount, fillClockwise)
VL_FIELDS(RawImage, texture)

void Graphic::OnCreate() {
    if (entity().Get<RectTransform>() == nullptr) entity().Add<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return entity().Get<RectTransform>(); }

// Multiplies channel by channel: a white tint changes nothing, and alpha 0.5 under a tint alpha of
// 0.5 draws at 0.25.
Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace vl
