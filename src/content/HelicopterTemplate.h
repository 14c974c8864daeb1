// The helicopter and its crate as templates: "AttackHelicopterBase" (hull, rotors that spin, tail, the
// door gunner at the open right door with his gun, sensors, sounds and effects) and "AirDropBase" (a
// crate under a parachute). Their tuning is the template files "AttackHelicopter" and "AirDrop", the
// names the director spawns.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kAttackHelicopterTemplate = "AttackHelicopter";
inline constexpr const char* kAirDropTemplate = "AirDrop";
inline constexpr const char* kHelicopterControllerName = "Helicopter";
// Paths below the helicopter's root that tests and the animation address; the model faces the root's back.
inline constexpr const char* kModelName = "Model";
inline constexpr const char* kCabinPath = "Model/Cabin";
inline constexpr const char* kGunnerBodyPath = "Model/Gunner/GunnerBody";

// Registers both bases, the rotor controller and the rotor and crash sounds' clips.
void RegisterHelicopterTemplate(Engine& engine);

}  // namespace vl::content
