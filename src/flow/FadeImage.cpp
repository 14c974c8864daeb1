/*
 * Copies the driver's x into the image's alpha after each frame, clamped to 0..1.
 */
#include "flow/FadeImage.h"

#include "platform/math/Mathf.h"

namespace vl {

void FadeImage::OnStart() {
    image = Get<Image>();
    if (image) image->raycastTarget = false;
}

void FadeImage::OnAfterFrame() {
    if (!image || !driver) return;
    image->color.a = Mathf::Clamp01(driver->transform().localPosition().x);
}

}  // namespace vl
