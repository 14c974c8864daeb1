// A weapon's picture on the inventory screen, drawn as coloured rectangles: the side view of its
// first-person model (or a plain icon) fitted into the rectangle of its object. The picture follows the
// sprite name of the image on the same object, so a dialog showing another entry's sprite shows that
// entry's picture (found among `gallery`).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace vl {

struct PictureShape {
    Vector2 min;  // 0..1 of the picture's rectangle, y up
    Vector2 max;
    Color color;
};

class WeaponPicture : public Component {
    VL_COMPONENT(WeaponPicture)
public:
    std::vector<Ref<WeaponPicture>> gallery;  // pictures to take shapes from when the sprite changes

    // The shapes for sprite `name`, drawn at once.
    void SetShapes(const std::string& name, std::vector<PictureShape> shapes);
    [[nodiscard]] const std::string& pictureName() const { return shown_; }
    [[nodiscard]] const std::vector<PictureShape>& shapes() const { return shapes_; }

    void OnFrame() override;

private:
    void Rebuild();

    std::string shown_;
    std::vector<PictureShape> shapes_;
    std::vector<Ref<Entity>> parts_;
};

}  // namespace vl
