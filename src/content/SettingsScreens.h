// The main menu's settings, options and custom level screens, and the touch controls of play scenes
// placed from the stored control layout.
#pragma once

#include <string>
#include <vector>

#include "flow/Settings.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace vl {
class Engine;
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

// Web pages behind the options screen's link buttons: this project's own.
inline constexpr const char* kChannelUrl = "https://vaultline.example/videos";
inline constexpr const char* kEditorTutorialUrl = "https://vaultline.example/videos/level-editor";
inline constexpr const char* kShareTutorialUrl = "https://vaultline.example/videos/sharing-levels";
inline constexpr const char* kChatUrl = "https://vaultline.example/community";
inline constexpr const char* kProfileUrl = "https://vaultline.example/news";

inline constexpr const char* kLevelEntryTemplate = "CustomLevelEntry";
inline constexpr int kSettingsVersion = 1;  // raise to wipe the stored preferences once

// Names of the controls in layout order; the preview and every play scene list them alike.
inline constexpr const char* kControlNames[] = {"JoystickMove", "Attack1", "Attack2", "Jump",
                                                 "Slide",        "ChangeWeapon", "Slowmo"};

// The Settings, Options and Custom levels screens under `canvas`, with their entry buttons on
// `mainScreen`. Options runs the start-up maintenance on the menu's first tick. When a level could
// not be played, the menu opens on the level list, which shows why. Gives the layout screen's editor.
Settings& AddSettingsScreens(Scene& scene, Entity& canvas, Entity& mainScreen);

// A play scene's touch controls: the layout rectangles, the controls resting on markers that follow
// them, and the play-role `Settings` that applies the stored layout.
Settings& AddPlayControls(Scene& scene);

void RegisterSettingsScreens(Engine& engine);

}  // namespace vl::content
