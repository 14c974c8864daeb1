/*
 * Draws a picture as one child object per rectangle. SetShapes stores the shapes under a name and
 * gives the image that same name, so OnFrame acts only when something else changes the sprite; it
 * then copies the matching gallery entry. Both paths end in Rebuild.
 */
#include "economy/WeaponPicture.h"

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vl {

VL_FIELDS(WeaponPicture, gallery)

void WeaponPicture::SetShapes(const std::string& name, std::vector<PictureShape> shapes) {
    shown_ = name;
    shapes_ = std::move(shapes);
    if (Image* image = Get<Image>()) image->sprite = name;
    Rebuild();
}

void WeaponPicture::OnFrame() {
    const Image* image = Get<Image>();
    if (image == nullptr || image->sprite == shown_) return;
    for (const Ref<WeaponPicture>& other : gallery) {
        // With no match the old picture stays and the search runs again next frame.
        if (!other || other->pictureName() != image->sprite) continue;
        shown_ = other->pictureName();
        shapes_ = other->shapes();
        Rebuild();
        return;
    }
}

void WeaponPicture::Rebuild() {
    for (const Ref<Entity>& part : parts_)
        if (part) scene().DestroyNow(*part);
    parts_.clear();
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const PictureShape& s = shapes_[i];
        Entity& part = scene().CreateEntity("Part" + std::to_string(i), &transform());
        RectTransform& r = part.Add<RectTransform>();
        // Anchors are fractions of the parent, so with sizeDelta zero the part fills exactly min
        // to max at any size.
        r.anchorMin = s.min;
        r.anchorMax = s.max;
        r.sizeDelta = {0.0f, 0.0f};
        Image& image = part.Add<Image>();
        image.color = s.color;
        image.raycastTarget = false;
        parts_.emplace_back(part);
    }
}

}  // namespace vl
