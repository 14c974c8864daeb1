// "CustomLevelPlay" (build index 7): plays the level file chosen in the level browser, built from
// the level text with the run flow (hub, pause, restart) and a finish trigger.
#pragma once

#include <string>

#include "flow/LevelFormat.h"

namespace vl {
class Engine;
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kLevelSceneName = "CustomLevelPlay";
inline constexpr int kLevelSceneIndex = 7;
inline constexpr const char* kNothingToPlay = "This level has nothing to play.";

struct BuiltLevel {
    int solids = 0;           // pieces the player can stand on or use
    Entity* player = nullptr;
    Entity* finish = nullptr;
};

// Builds the pieces into the scene; each bad field of the text is logged once.
BuiltLevel BuildLevel(Scene& scene, const level::Document& level);

void RegisterLevelScene(Engine& engine);

}  // namespace vl::content
