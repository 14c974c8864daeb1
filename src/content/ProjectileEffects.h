// The effects projectiles and shots leave behind: the blast (its push on ragdoll limbs, a flash and a
// fireball that fade, smoke) and the spark-and-sound impact where a shot or a bullet stops.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

// Registers "ExplosionBase" (its tuning is the "Explosion" template file) and "BulletImpact".
void RegisterProjectileEffects(Engine& engine);

}  // namespace vl::content
