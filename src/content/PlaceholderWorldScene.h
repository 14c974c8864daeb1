// Build index 1, the play scene the menu starts: a small rooftop with the player, the hub, a kill
// volume below and a way on to the course. It stands in until the open world is built.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kPlaceholderWorldSceneName = scenes::kWorld.name;
inline constexpr int kPlaceholderWorldSceneIndex = scenes::kWorld.buildIndex;

void RegisterPlaceholderWorldScene(Engine& engine);

}  // namespace vl::content
