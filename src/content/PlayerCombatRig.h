// The player's combat parts: vitals and their feedback, the damage multiplier, the secondary-weapon
// slot and the guns in the right hand, one of them equipped.
#pragma once

namespace vl {
class Engine;
class Entity;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kGunsObjectName = "Guns";

// Adds the combat parts to a player rig built by the player template: `root` carries the controller,
// `body` the body animation, `hands` the first-person hands the guns are held in, `camera` the view.
void AddCombatRig(Entity& root, Entity& body, Entity& hands, Entity& camera);

}  // namespace vl::content
