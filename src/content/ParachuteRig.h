// The player's parachute: a canopy on cords over the player, opened and closed by its animator's bool
// "Open", seen overhead when looking up and over the figure from outside.
#pragma once

namespace vl {
class Entity;
class NewPlayer;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kParachuteControllerName = "Parachute";

// Builds the canopy under the player's `root` and hands it to `vitals` (its graphic and animator).
void AddParachute(Entity& root, NewPlayer& vitals);

}  // namespace vl::content
