// "MainMenu" (build index 0): the title screen with start, levels and quit, the level list, and a
// yes/no message box before quitting; screens switch behind the fader, scenes behind the loader.
#pragma once

#include "flow/SceneList.h"

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kMainMenuSceneName = scenes::kMainMenu.name;
inline constexpr int kMainMenuSceneIndex = scenes::kMainMenu.buildIndex;

void RegisterMainMenuScene(Engine& engine);

}  // namespace vl::content
