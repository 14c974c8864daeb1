// The Comfort screen of the options: how much camera feel the player wants to see.
#pragma once

namespace vl {
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

// A hidden screen on `canvas` with the comfort sliders and their stored values.
Entity& BuildComfortScreen(Scene& scene, Entity& canvas);

}  // namespace vl::content
