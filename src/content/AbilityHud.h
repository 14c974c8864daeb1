// The abilities' part of the play screen: the stamina bar, the five-sector ability wheel with its
// pointer, and the screen effects of the abilities (the crash and stim tints, the blink's streaks and
// the shield's bubble), wired into the player's PlayerAttack.
#pragma once

namespace vl {
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kAbilityEffectsController = "AbilityEffects";

// `hud` is the play screen's canvas; `player` the player's root (nothing is built without its PlayerAttack).
void AddAbilityHud(Scene& scene, Entity& hud, Entity& player);

}  // namespace vl::content
