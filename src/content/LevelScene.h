// "CustomLevelPlay" (build index 7): plays the level file chosen in the level browser, built from
// the level text with the run flow (hub, pause, restart) and a finish trigger.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kLevelSceneName = scenes::kCustomLevelPlay.name;
inline constexpr int kLevelSceneIndex = scenes::kCustomLevelPlay.buildIndex;
inline constexpr const char* kNothingToPlay = "This level has nothing to play.";

void RegisterLevelScene(Engine& engine);

}  // namespace vl::content
