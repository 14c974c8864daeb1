// The piece kinds only the city uses: street lamps (a pole, a head that glows at night and the light
// under it), trees, and the window bands of the towers, which have no collider.
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kStreetLightTemplate = "StreetLight";
inline constexpr const char* kCityTreeTemplate = "CityTree";
inline constexpr const char* kCityWindowTemplate = "CityWindow";
inline constexpr const char* kLampHeadTag = "StreetLamp";   // the glowing head of a street light
inline constexpr const char* kLampLightName = "LampLight";  // the child holding its light
inline constexpr const char* kLitWindowTag = "LitWindow";   // a window band lit at night

// Registers the templates and the kinds "StreetLight", "Tree" and "Window"; registering again changes nothing.
void RegisterCityPieces(Engine& engine);

}  // namespace vl::content
