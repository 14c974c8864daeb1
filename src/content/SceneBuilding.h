// Builders that the scene and template files share: solid boxes, children, the sun, and the
// interface's canvases, screens, panels, labels, buttons and screen switches.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/Clip.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/OperationBinding.h"

namespace vl {
class Entity;
class Scene;
class Slider;
class UIchange;
}  // namespace vl

namespace vl::content {

// A child of `parent` at `localPosition`.
Entity& AddChild(Entity& parent, const char* name, const Vector3& localPosition);
// A coloured primitive without a collider under `parent`: a part of a model. First-person parts cast no
// shadow (`castShadows` false), so the view is not darkened by the player's own hands and gun.
Entity& AddPrimitive(Entity& parent, const char* name, PrimitiveType mesh, const Vector3& localPosition,
                     const Vector3& scale, const Color& color, bool castShadows = true,
                     const Vector3& euler = Vector3::zero());
// A solid coloured box at the root of the scene: world centre, size as its scale, Euler angles
// in degrees.
Entity& AddBlock(Scene& scene, const char* name, const Vector3& centre, const Vector3& size,
                 const Color& color, const char* tag = "Untagged", const Vector3& euler = Vector3::zero());
// The directional light every outdoor scene is lit by.
Entity& AddSun(Scene& scene);

Entity& AddCanvas(Scene& scene, const std::string& name, int sortOrder);
// An empty full-size rectangle under `parent`: a screen or a group of a menu.
Entity& AddScreen(Scene& scene, Entity& parent, const std::string& name);
// A full-screen panel under `parent` (a screen of a menu).
Entity& AddPanel(Scene& scene, Entity& parent, const std::string& name, const Color& color);
Entity& AddLabel(Scene& scene, Entity& parent, const std::string& text, Vector2 position, float fontSize,
                 Vector2 size = {900.0f, 90.0f});
// A button centred at `position` (canvas units from the parent's centre) calling `onClick` in order.
Entity& AddButton(Scene& scene, Entity& parent, const std::string& label, Vector2 position,
                  std::vector<OperationBinding> onClick, Vector2 size = {460.0f, 96.0f});
// A clip scaling the animated object itself; scale 0 hides an interface element.
ClipPtr ScaleClip(const char* name, float length, std::vector<Keyframe> keys);
// A switch from `from` to `to` behind the menu's fader, on a child of `owner` (the button pressing it).
UIchange& AddScreenSwitch(Scene& scene, Entity& owner, Entity& from, Entity& to);
// A horizontal slider centred at `position`: a track, a fill up to the value and a round knob.
Slider& AddSlider(Scene& scene, Entity& parent, const std::string& name, Vector2 position, Vector2 size,
                  const Color& trackColor, const Color& fillColor);

}  // namespace vl::content
