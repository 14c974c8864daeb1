// "MainMenu" (build index 0): the title screen with start, levels and quit, the level list, and a
// yes/no message box before quitting; screens switch behind the fader, scenes behind the loader.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kMainMenuSceneName = "MainMenu";
inline constexpr int kMainMenuSceneIndex = 0;

void RegisterMainMenuScene(Engine& engine);

}  // namespace vl::content
