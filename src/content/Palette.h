// The game's colours by what they mean (docs/art-direction.md): grey concrete to stand on, warm
// brick for boundaries, blue-grey for obstacles, and one accent on everything the player can use.
// The accent, the goal and the HUD's colours follow the player's colour scheme; colour is never the
// only cue: usable objects carry diagonal stripes and pickups dots, whatever their colour.
#pragma once

#include "flow/PlayerSettings.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace vl::palette {

inline constexpr Color kGround{0.55f, 0.55f, 0.58f, 1.0f};
inline constexpr Color kBoundary{0.75f, 0.45f, 0.3f, 1.0f};
inline constexpr Color kObstacle{0.45f, 0.5f, 0.6f, 1.0f};
// Props' materials, shared so a gun, a bat and a grenade read as the same steel and wood.
inline constexpr Color kSteel{0.55f, 0.57f, 0.6f, 1.0f};
inline constexpr Color kGunMetal{0.2f, 0.21f, 0.23f, 1.0f};
inline constexpr Color kWood{0.45f, 0.31f, 0.18f, 1.0f};
inline constexpr float kAccentGlow = 0.35f;  // reads in shadow and through haze
inline constexpr float kGoalGlow = 1.2f;     // bright enough to bloom

// The colours that carry meaning, per scheme. The colour-blind schemes keep each pair apart for
// that kind of vision: blue against yellow for the red-green kinds, red against cyan for tritan.
struct Scheme {
    Color accent;   // usable objects, menu titles, check marks
    Color goal;     // finish lines
    Color danger;   // health, damage
    Color info;     // slow motion, neutral meters
    Color pickup;   // money, ammunition
};

inline constexpr Scheme kSchemes[] = {
    // Standard: amber, green, red, blue.
    {{1.0f, 0.68f, 0.1f, 1.0f}, {0.3f, 0.95f, 0.45f, 1.0f}, {0.85f, 0.2f, 0.2f, 1.0f}, {0.3f, 0.65f, 1.0f, 1.0f},
     {0.35f, 0.9f, 0.4f, 1.0f}},
    // Protan: red reads dark, so danger is a bright orange; accent blue, goal yellow.
    {{0.25f, 0.6f, 1.0f, 1.0f}, {1.0f, 0.85f, 0.15f, 1.0f}, {1.0f, 0.55f, 0.05f, 1.0f}, {0.55f, 0.85f, 1.0f, 1.0f},
     {1.0f, 1.0f, 0.55f, 1.0f}},
    // Deutan: as protan, with the orange a shade redder.
    {{0.25f, 0.6f, 1.0f, 1.0f}, {1.0f, 0.85f, 0.15f, 1.0f}, {0.95f, 0.45f, 0.1f, 1.0f}, {0.55f, 0.85f, 1.0f, 1.0f},
     {1.0f, 1.0f, 0.55f, 1.0f}},
    // Tritan: blue and yellow collide, so accent magenta-red, goal cyan.
    {{1.0f, 0.3f, 0.45f, 1.0f}, {0.15f, 0.9f, 0.9f, 1.0f}, {0.9f, 0.15f, 0.15f, 1.0f}, {0.2f, 0.8f, 0.75f, 1.0f},
     {1.0f, 0.7f, 0.8f, 1.0f}},
};

// The player's scheme, read from the preferences as pieces and screens are built.
[[nodiscard]] inline const Scheme& Current() {
    const auto i = static_cast<std::size_t>(PlayerSettings::Scheme());
    return kSchemes[i < std::size(kSchemes) ? i : 0];
}
[[nodiscard]] inline Color Accent() { return Current().accent; }
[[nodiscard]] inline Color Goal() { return Current().goal; }

inline void Paint(MeshRenderer& renderer, Surface surface, float emission = 0.0f) {
    Material& m = renderer.material();
    m.SetSurface(surface);
    m.SetEmission(emission);
}

// Something the player can climb, grab, ride or launch from: the accent, striped.
inline void MarkUsable(MeshRenderer& renderer) {
    renderer.SetColor(Accent());
    Paint(renderer, Surface::Striped, kAccentGlow);
}

// Something the player picks up: the pickup colour, dotted.
inline void MarkPickup(MeshRenderer& renderer) {
    renderer.SetColor(Current().pickup);
    Paint(renderer, Surface::Dotted, kAccentGlow);
}

}  // namespace vl::palette
