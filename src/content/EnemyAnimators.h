// The enemies' animator controllers, one per type: a float "Action" moves between idle, weapon up or
// standing, and side-step or walk; the one-shot states "reload", "hitreaction", "Attack" and "Dodge"
// return to the middle state when done. Death is the ragdoll, so there is no death state.
#pragma once

namespace vl::content {

inline constexpr const char* kPistolAnimName = "pistolAnim";
inline constexpr const char* kRifleAnimName = "rifleAnim";
inline constexpr const char* kMeleeAnimName = "meleeAnimator";
inline constexpr const char* kZombieAnimName = "ZombieNormalAnimator";

// Registers the four controllers with the current engine (idempotent).
void RegisterEnemyAnimators();

}  // namespace vl::content
