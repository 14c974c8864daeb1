// Where the sun's shadow map looks: an orthographic view along the sun that holds the part of the
// camera's view the player judges distances in.
#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace vl {

struct RenderView;

struct SunShadow {
    Matrix4x4 viewProj;    // world to the map's clip space
    float texelMetres = 0; // world size of one map texel
    int mapSize = 0;       // square, pixels
};

// The map's side for a render target `renderHeight` pixels tall: a texel per screen pixel near the
// player, bounded so phones and 4K screens both stay affordable.
int ShadowMapSize(int renderHeight);

// Covers the camera's view out to `distance` metres. The centre moves in whole texels, so edges
// do not shimmer while the camera moves and turns.
SunShadow FitSunShadow(const RenderView& view, const Vector3& sunDirection, float distance, int mapSize);

}  // namespace vl
