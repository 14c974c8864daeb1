// The traversal objects as templates (vault obstacles, climbable ledges, ladders, jump pads, side bars,
// monkey bars, ziplines with their segments and poles) and the player's traversal rig: the move splines,
// the sensor ring, rolling, legs and the upper-body pivot, with the animation states the moves play.
#pragma once

#include "content/PhysicsLayers.h"

namespace vl {
class Engine;
class Entity;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kVaultLowTemplate = "VaultLow";
inline constexpr const char* kVaultMediumTemplate = "VaultMedium";
inline constexpr const char* kVaultHighTemplate = "VaultHigh";
inline constexpr const char* kClimbLedgeTemplate = "ClimbLedge";
inline constexpr const char* kLadderTemplate = "Ladder";
inline constexpr const char* kJumpPadTemplate = "JumpPad";
inline constexpr const char* kSideBarTemplate = "SideBar";
inline constexpr const char* kMonkeyBarsTemplate = "MonkeyBars";
inline constexpr const char* kZiplineTemplate = "Zipline";
inline constexpr const char* kZiplineSegmentTemplate = "ZiplineSegment";
inline constexpr const char* kZiplinePoleTemplate = "ZiplinePole";

// Obstacle sizes (m). Each template's root sits on the floor at the middle of its near face; +z is the
// way over it. The player's sensor ring is sized so each height picks its own move.
inline constexpr float kVaultLowHeight = 0.8f;
inline constexpr float kVaultMediumHeight = 1.3f;
inline constexpr float kVaultHighHeight = 1.75f;
inline constexpr float kVaultDepth = 0.6f;
inline constexpr float kLedgeHeight = 2.2f;
inline constexpr float kLadderHeight = 4.0f;       // the ladder's wall; its top is a walkable ledge
inline constexpr float kMonkeyBarsHeight = 3.1f;   // underside of the bars above the floor
inline constexpr float kMonkeyBarsLength = 8.0f;
inline constexpr float kMonkeyBarsRide = 2.4f;     // s for the anchor to carry the player along
inline constexpr float kZiplineLength = 30.0f;     // along +z, dropping kZiplineDrop
inline constexpr float kZiplineDrop = 4.0f;
inline constexpr float kZiplineSegment = 3.0f;

// Extends the player's animator controllers with the traversal states and registers the templates;
// call after the player template's own registration.
void RegisterTraversalTemplates(Engine& engine);

// Adds the traversal rig to a freshly built player root.
void AddTraversalRig(Entity& root);

// Lays the visible rails and rungs of a ladder `height` metres tall (replacing any laid before).
void LayLadderRungs(Entity& ladder, float height);

}  // namespace vl::content
