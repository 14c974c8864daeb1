// The enemy base template "Enemy": a root switch with its "enemyCheck" collider and a content object
// with the enemy behaviour, its health, body, ragdoll, weapons of every type and sensors. The six
// kinds are template files over it (templates/PistolEnemy.json...), each setting one type flag and
// its look.
#pragma once

#include "content/ProjectileTemplates.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kEnemyTemplateName = "Enemy";
inline constexpr const char* kEnemyContentName = "Content";
// The six kinds, as their template files name them.
inline constexpr const char* kEnemyKindNames[] = {"PistolEnemy", "RifleEnemy", "ShovelEnemy",
                                                  "Zombie",      "FastZombie", "ExplodingZombie"};
// Pickups the economy builds, named by the enemy's fields (the bullet and the blast are projectiles').
inline constexpr const char* kMoneyTemplate = "MoneyBundle";
inline constexpr const char* kGoldTemplate = "GoldPile";

// Registers the base template with its controllers and looks.
void RegisterEnemyTemplate(Engine& engine);

}  // namespace vl::content
