// Build index 1, "World", the play scene the menu starts: the city built from its level file, the
// player at the plaza, the run flow, and the day and night look of the open world.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kOpenWorldSceneName = scenes::kWorld.name;
inline constexpr int kOpenWorldSceneIndex = scenes::kWorld.buildIndex;
inline constexpr const char* kCityLevelFile = "City";
inline constexpr const char* kDayNightLookName = "DayNight";   // the object holding the look
inline constexpr const char* kOverlayControllerName = "MorningNight";
inline constexpr const char* kRouteTopName = "Bld6Roof";       // the highest roof, the route's end

void RegisterOpenWorldScene(Engine& engine);

}  // namespace vl::content
