// A yard for looking at the helicopters: an attack helicopter closing in on the player and turning its
// door gunner to them, a supply crate coming down under its parachute, a supply run overhead and a
// wreck burning on the ground.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kHelicoptersSceneName = scenes::kHelicopters.name;
inline constexpr int kHelicoptersSceneIndex = scenes::kHelicopters.buildIndex;

void RegisterHelicopterReviewScene(Engine& engine);

}  // namespace vl::content
