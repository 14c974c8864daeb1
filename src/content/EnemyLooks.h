// The enemy bodies' looks: mercenaries in uniforms, zombies in torn colours, the fast one leaner and
// the exploding one swollen and glowing.
#pragma once

namespace vl::content {

inline constexpr const char* kPistolMercLook = "MercOlive";
inline constexpr const char* kRifleMercLook = "MercNavy";
inline constexpr const char* kShovelMercLook = "MercWorkwear";
inline constexpr const char* kZombieLooks[] = {"ZombieTornGreen", "ZombieTornGrey", "ZombieTornBrown"};
inline constexpr const char* kFastZombieLooks[] = {"ZombieLean", "ZombieLeanPale"};
inline constexpr const char* kExplodingZombieLook = "ZombieSwollen";

// Registers every look with the current engine (idempotent).
void RegisterEnemyLooks();

}  // namespace vl::content
