// The player template: the root with body, capsule, controller and wall run, the sensors, the slide,
// the body animation, the camera rig, the secondary look view and a rig of primitives.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kPlayerTemplateName = "Player";
inline constexpr const char* kArmsControllerName = "PlayerArms";
inline constexpr const char* kLegsControllerName = "PlayerLegs";
inline constexpr const char* kCameraControllerName = "PlayerCamera";
inline constexpr const char* kWallrunControllerName = "PlayerWallrunCam";

// Registers the animator controllers, the synthesized movement sounds and the "Player" template.
void RegisterPlayerTemplate(Engine& engine);

}  // namespace vl::content
