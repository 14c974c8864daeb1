// The flow objects that menus and play scenes share: canvases, buttons, the loader with its fade,
// the screen fader, and a play scene's hub with its pause menu, kill volume and finish trigger.
#pragma once

#include <string>
#include <vector>

#include "flow/Levelmanager.h"
#include "platform/math/Vector3.h"

namespace vl {
class Engine;
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kLoaderControllerName = "Loader";
inline constexpr const char* kFadeControllerName = "Fade";
inline constexpr const char* kMessageControllerName = "Message";
inline constexpr const char* kPauseControllerName = "PauseMenu";
inline constexpr const char* kCaptionControllerName = "Caption";

void RegisterFlowControllers();

// A keyboard and gamepad highlight for the buttons of the scene.
Entity& AddMenuNavigator(Scene& scene, Entity& canvas);

// The scene loader on its own top canvas: fades in when the scene starts, out before a load.
GotolvlLoad& AddLoader(Scene& scene);
// The menu's fader for screen switches.
Entity& AddFader(Scene& scene);

// Kill volume and finish trigger: dressing for an entity whose scale is the volume's size, and the same
// as a new entity at the root of the scene.
void MakeKillVolume(Entity& e);
void MakeFinishTrigger(Entity& e);
// Sets the finish's pad on the ground at world height `groundY` (m), so a floor does not hide it.
void PlaceFinishPad(Entity& finish, float groundY);
Entity& AddKillVolume(Scene& scene, const Vector3& centre, const Vector3& size);
Entity& AddFinishTrigger(Scene& scene, const Vector3& centre, const Vector3& size);

// A play scene's flow: hub with loader, pause button and menu (resume, restart, restart at once,
// main menu), the sound registry and music, the crosshair, run clock, finish screen and the ghost of
// the best run. `player` is the spawned player root, or null; `levelName` names the best time (the
// scene's name when empty).
Levelmanager& AddRunFlow(Scene& scene, Entity* player, const std::string& levelName = {});

}  // namespace vl::content
