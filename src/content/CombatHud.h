// The fight's part of the play screen: health and slow-motion bars, the ammunition counter, the hit
// marker round the crosshair, the pick-up banner, the damage, low-health and death overlays and the
// death notice, wired into the player's vitals and guns.
#pragma once

namespace vl {
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

// `hud` is the play screen's canvas; `player` the player's root (null: nothing to wire, nothing built).
void AddCombatHud(Scene& scene, Entity& hud, Entity* player);

}  // namespace vl::content
