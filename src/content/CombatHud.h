// The fight's part of the play screen: health and slow-motion bars, the ammunition counter, the hit
// marker round the crosshair, the pick-up banner, the damage, low-health and death overlays and the
// death notice, wired into the player's vitals and guns.
#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace vl {
class Entity;
class Image;
class Scene;
class Slider;
}  // namespace vl

namespace vl::content {

// `hud` is the play screen's canvas; `player` the player's root (null: nothing to wire, nothing built).
void AddCombatHud(Scene& scene, Entity& hud, Entity* player);

// Builders the play screen's parts share: an element of `size` canvas units at `position` from its
// anchor, a plain colour on it that catches no touches, and a 420 x 28 bar from the bottom-left corner.
Entity& HudElement(Scene& scene, Entity& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size);
Image& HudFill(Entity& e, const Color& color);
// A meter along the bottom left, named by `label` just right of it.
Slider& HudBar(Scene& scene, Entity& hud, const char* name, Vector2 position, const Color& color, float maximum,
               const char* label);

}  // namespace vl::content
