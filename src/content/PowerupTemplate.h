// The level piece that offers power-ups: the `Powerup` component with its own screen group (the
// slow-time and dash icons and the blue flash of a new offer), placed in a level as kind "Powerup"
// (with "offers=pickups" it offers only what the player picks up), and the pickups that hand one
// power-up each to it, placed as kinds "SlowTimePickup" and "DashPickup".
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kPowerupTemplateName = "PowerupStation";
inline constexpr const char* kSlowTimePickupTemplate = "SlowTimePickup";
inline constexpr const char* kDashPickupTemplate = "DashPickup";

// Registers the templates and their piece kinds.
void RegisterPowerupTemplate(Engine& engine);

}  // namespace vl::content
