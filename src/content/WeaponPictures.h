// The inventory's pictures: the side view of each gun's first-person model, flattened to the coloured
// rectangles of its parts, and a plain icon for each secondary weapon.
#pragma once

#include <string>
#include <vector>

#include "economy/WeaponPicture.h"

namespace vl {
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

// The parts of `gun` (its mesh renderers, seen from its right side, forward to the right) fitted into
// the unit square, aspect kept, farther parts first.
std::vector<PictureShape> SideView(const Entity& gun);
// The same for a gun template, from a copy spawned and removed at once; empty when it is not registered.
std::vector<PictureShape> TemplateSideView(Scene& scene, const std::string& templateName);
// The icon of a secondary weapon by its inventory name; a plain block for a name it does not know.
std::vector<PictureShape> SecondaryIcon(const std::string& name);

}  // namespace vl::content
