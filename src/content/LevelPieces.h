// The piece kinds of the level format and the templates they spawn: boxes for floors and walls, the
// finish and kill volumes, the traversal objects and the player's start.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kFloorBlockTemplate = "FloorBlock";
inline constexpr const char* kWallBlockTemplate = "WallBlock";
inline constexpr const char* kFinishTemplate = "LevelFinish";
inline constexpr const char* kKillVolumeTemplate = "OutOfBounds";
// A camera for review pictures, shown instead of the player's view and turned to keep the player in sight.
inline constexpr const char* kReviewCameraTemplate = "ReviewCamera";

// Every scene built from level files registers them; registering again changes nothing.
void RegisterLevelPieces(Engine& engine);

}  // namespace vl::content
