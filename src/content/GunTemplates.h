// The guns the player can hold: one base per kind of gun, built in code (its model from primitives, its
// muzzle flash and sounds), and the fourteen primary guns as data files over those bases.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

// The shop's primary list, in its order; each is a template and the object name of its gun.
inline constexpr const char* kPrimaryGunNames[] = {"P1", "AR3", "R1",   "SMG1", "AR2", "H3",  "P2",
                                                   "SR1", "S1", "SMG2", "HR1",  "SMG3", "MG2", "SRP1"};
inline constexpr const char* kBulletImpactTemplate = "BulletImpact";

// Registers the gun bases; the primary guns come from their files. The impact effect is registered with
// the other projectile effects.
void RegisterGunTemplates(Engine& engine);

}  // namespace vl::content
