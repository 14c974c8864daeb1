// What the player's and the enemies' weapons let fly: the thrown and launched items, the needles of the
// nail bomb, the throwing axe and the enemy bullet, and the blast they leave. Their shapes are built
// here as bases; the named templates with their tuning are files over those bases.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

// The templates the weapons spawn (template files over the bases below).
inline constexpr const char* kGrenadeTemplate = "Grenade";
inline constexpr const char* kMolotovTemplate = "Molotov";
inline constexpr const char* kRocketTemplate = "Rocket";
inline constexpr const char* kNailBombTemplate = "NailBomb";
inline constexpr const char* kThrowingAxeTemplate = "ThrowingAxe";
inline constexpr const char* kEnemyBulletTemplate = "EnemyBullet";
inline constexpr const char* kExplosionTemplate = "Explosion";
// Built in code: a burst of nails flying out from where the nail bomb met a wall.
inline constexpr const char* kNeedleTemplate = "Needle";

// Registers the bases ("GrenadeBase", "MolotovBase", "RocketBase", "NailBombBase", "ThrowingAxeBase",
// "EnemyBulletBase", "ExplosionBase") and the needles.
void RegisterProjectileTemplates(Engine& engine);

}  // namespace vl::content
