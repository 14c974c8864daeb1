// The game's colours by what they mean (docs/art-direction.md): grey concrete to stand on, warm
// brick for boundaries, blue-grey for obstacles, and one amber accent on everything the player can use.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace vl::palette {

inline constexpr Color kGround{0.55f, 0.55f, 0.58f, 1.0f};
inline constexpr Color kBoundary{0.75f, 0.45f, 0.3f, 1.0f};
inline constexpr Color kObstacle{0.45f, 0.5f, 0.6f, 1.0f};
inline constexpr Color kAccent{1.0f, 0.68f, 0.1f, 1.0f};
inline constexpr float kAccentGlow = 0.35f;  // reads in shadow and through haze
inline constexpr Color kGoal{0.3f, 0.95f, 0.45f, 1.0f};
inline constexpr float kGoalGlow = 1.2f;     // bright enough to bloom

inline void Paint(MeshRenderer& renderer, Surface surface, float emission = 0.0f) {
    Material& m = renderer.material();
    m.SetSurface(surface);
    m.SetEmission(emission);
}

// Something the player can climb, grab, ride or launch from.
inline void MarkUsable(MeshRenderer& renderer) {
    renderer.SetColor(kAccent);
    Paint(renderer, Surface::Metal, kAccentGlow);
}

}  // namespace vl::palette
