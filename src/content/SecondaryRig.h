// The player's secondary weapons in the first-person rig: the projectiles they launch and where from,
// the models shown in hand, the blades' hit volumes, the grappling hook's aim rays, marker and rope.
#pragma once

namespace vl {
class Engine;
class Entity;
class Scene;
class SecondaryWeapons;
}  // namespace vl

namespace vl::content {

// The nine weapons' models as templates ("SecondaryKnifeBase"...), each with its SecondaryItem; the
// template files over them ("SecondaryKnife"...) tune them.
void RegisterSecondaryTemplates(Engine& engine);
// Adds the secondary weapons' arms states to the registered arms controller.
void ExtendSecondaryControllers();
// Builds `weapons`' parts under `hands` and the view `camera`: each kind's model from its template, once in
// the off hand and once where a use shows it, its tuning from the template's SecondaryItem.
void AddSecondaryRig(SecondaryWeapons& weapons, Entity& hands, Entity& camera);

// The drink's boost bar on the play screen `hud`, above the stamina bar; nothing without the weapons.
void AddDrinkBoostBar(Scene& scene, Entity& hud, Entity& player);

}  // namespace vl::content
