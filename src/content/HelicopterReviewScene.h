// A yard for looking at the helicopters: an attack helicopter closing in on the player and turning its
// door gunner to them, a supply crate coming down under its parachute, a supply run overhead and a
// wreck burning on the ground; and the open world by day with a supply run coming over the plaza.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kHelicoptersSceneName = scenes::kHelicopters.name;
inline constexpr int kHelicoptersSceneIndex = scenes::kHelicopters.buildIndex;
inline constexpr const char* kCityAirDropSceneName = scenes::kCityAirDrop.name;

void RegisterHelicopterReviewScene(Engine& engine);

}  // namespace vl::content
