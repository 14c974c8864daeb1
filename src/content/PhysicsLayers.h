// The game's physics layers and which of them touch: the one place the layer matrix is set.
#pragma once

namespace vl::content {

// Monkey bars touch nothing but the player's monkey-bar sensor.
inline constexpr int kMonkeyBarsLayer = 12;
inline constexpr int kMonkeyBarGripLayer = 13;
// An enemy's own capsule and its ragdoll bones never touch, so the bones riding inside the capsule do
// not push it during its action windows.
inline constexpr int kEnemyLayer = 14;
inline constexpr int kEnemyRagdollLayer = 15;
// The enemies' trigger sensors feel the player's body alone: a sight volume 24 m across would
// otherwise test every box and bone inside it each step.
inline constexpr int kEnemySensorLayer = 16;
inline constexpr int kPlayerLayer = 17;  // the player's body
// The player's movement and combat sensors: an enemy's bones are no ledge, wall or floor to them, alive
// or fallen, so running into a zombie never climbs onto it.
inline constexpr int kPlayerSensorLayer = 18;
// A helicopter's hull and door gunner: its own line-of-sight test looks past them.
inline constexpr int kHelicopterLayer = 19;

// Sets the layer matrix; once per engine, before any scene is built (RegisterAll does it).
void ApplyPhysicsLayers();

}  // namespace vl::content
