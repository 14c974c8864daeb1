// The player's melee and ability parts: PlayerAttack and the attack button on the arms, the hit
// volumes under the camera, the air-bounce sensor, the swing and ability sounds, and the melee states
// of the body and leg controllers whose clips fire the blows' hooks.
#pragma once

namespace vl {
class Entity;
}  // namespace vl

namespace vl::content {

inline constexpr float kPunchReach = 1.5f;  // m ahead of the eye
inline constexpr float kKickReach = 2.0f;
inline constexpr const char* kDashColliderName = "DashCollider";

// Adds the melee states to the registered arms and legs controllers (once the player's own are in).
void ExtendMeleeControllers();
// Adds the melee parts to a player rig built by the player template.
void AddMeleeRig(Entity& root);

}  // namespace vl::content
