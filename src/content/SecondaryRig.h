// The player's secondary weapons in the first-person rig: the projectiles they launch and where from,
// the models shown in hand, the blades' hit volumes, the grappling hook's aim rays, marker and rope.
#pragma once

namespace vl {
class Entity;
class Scene;
class SecondaryWeapons;
}  // namespace vl

namespace vl::content {

// Adds the secondary weapons' arms states to the registered arms controller.
void ExtendSecondaryControllers();
// Tunes `weapons` and builds its parts under `hands` and the view `camera`.
void AddSecondaryRig(SecondaryWeapons& weapons, Entity& hands, Entity& camera);

// The drink's boost bar on the play screen `hud`, above the stamina bar; nothing without the weapons.
void AddDrinkBoostBar(Scene& scene, Entity& hud, Entity& player);

}  // namespace vl::content
