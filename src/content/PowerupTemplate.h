// The level piece that offers power-ups: the `Powerup` component with its own screen group (the
// slow-time and dash icons and the blue flash of a new offer), placed in a level as kind "Powerup".
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kPowerupTemplateName = "PowerupStation";

// Registers the template and its piece kind.
void RegisterPowerupTemplate(Engine& engine);

}  // namespace vl::content
