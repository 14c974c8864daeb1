// GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace vl::glsl {

// Value noise shared by the surfaces and the sky; fragments that use it are compiled after it.
inline constexpr const char* kNoiseLibrary = R"(#version 330 core
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
)";

// Locations 2 to 5 are the columns of the object's matrix, not its rows. For a mirror with scale
// (-1, 1, 1), cof[0] is (1, 0, 0) and its dot product with l[0] is -1, so the factor flips a
// normal of (1, 0, 0) to (-1, 0, 0), the side the face has moved to. Taking mat3(uView) for
// normals is right only while the view matrix holds no uneven scale. vSurface is flat because x
// picks a surface pattern and must not be interpolated; y scales the glow added in the fragment
// stage.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aSurface;
uniform mat4 uViewProj;
uniform mat4 uView;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vViewNormal;
out vec4 vColor;
flat out vec2 vSurface;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // The cofactor matrix is the inverse transpose up to a factor, and the normal is normalised
    // anyway; the determinant's sign keeps mirrored objects facing out.
    mat3 l = mat3(m);
    mat3 cof = mat3(cross(l[1], l[2]), cross(l[2], l[0]), cross(l[0], l[1]));
    vNormal = normalize(cof * aNormal) * (dot(l[0], cof[0]) < 0.0 ? -1.0 : 1.0);
    vViewNormal = mat3(uView) * vNormal;
    vColor = aColor;
    vSurface = aSurface.xy;
    gl_Position = uViewProj * w;
}
)";

// Depth from the sun for the shadow map; same instance layout as the lit meshes.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0)); }
)";

// Empty because the fixed pipeline writes depth from gl_Position by itself. It declares no colour
// output, which suits a depth-only framebuffer with its draw buffer off.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Has no version line and calls Noise and Hash, so it must be linked with kNoiseLibrary as the
// fragment library. uPointCount must not exceed 4, the size of the light arrays. Point light falls
// off as a square: at half its range att is 0.5 and the light a quarter. Points outside the shadow
// map count as lit. Unlit surfaces skip pattern and lighting but still get glow and fog. With fd
// at 1, fog is about 0.75 at ground level and 0.51 at height 50. The normal is stored as 0 to 1 in
// view space, with alpha 1 where the sky writes 0.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vViewNormal;
in vec4 vColor;
flat in vec2 vSurface;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uUnlit;
uniform int uShadows;
uniform mat4 uShadowViewProj;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oNormal;

float Fbm(vec2 p) { return 0.5 * Noise(p) + 0.3 * Noise(p * 2.07) + 0.2 * Noise(p * 4.31); }

// Coordinates on the face's own plane, in metres, and its up axis.
vec2 FaceUv(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    return a.x > a.z ? vec2(p.z, p.y) : vec2(p.x, p.y);
}
// 1 on a line of width w (in cells) at cell edges, faded out where the pattern gets finer than a pixel.
float Lines(vec2 uv, vec2 w) {
    vec2 f = abs(fract(uv) - 0.5);
    vec2 px = fwidth(uv);
    vec2 l = smoothstep(0.5 - w - px, 0.5 - w, f);
    vec2 fade = 1.0 - smoothstep(0.15, 0.4, px);
    return max(l.x * fade.x, l.y * fade.y);
}

// Surface detail: x scales the colour, y adds a sharp highlight (metal).
vec2 Detail(int kind, vec3 p, vec3 n) {
    vec2 uv = FaceUv(p, n);
    bool top = abs(n.y) > 0.7;
    if (kind == 1) {  // concrete: mottled, with slab joints every 2 m
        float m = 0.86 + 0.22 * Fbm(uv * 1.3) + 0.06 * (Noise(uv * 11.0) - 0.5);
        return vec2(m * (1.0 - 0.22 * Lines(uv * 0.5, vec2(0.012))), 0.0);
    }
    if (kind == 2) {  // brick: courses 0.25 m high, bricks 0.5 m, every other course offset
        vec2 b = top ? uv * vec2(2.0, 4.0) : vec2(uv.x * 2.0, uv.y * 4.0);
        float row = floor(b.y);
        b.x += 0.5 * mod(row, 2.0);
        float tint = 0.86 + 0.22 * Hash(vec2(floor(b.x), row));
        float mortar = Lines(b, vec2(0.05, 0.09));
        float grain = 0.93 + 0.14 * Noise(uv * 20.0);
        return vec2(mix(tint * grain, 1.35, mortar), 0.0);
    }
    if (kind == 3) {  // metal: brushed along the face, panel seams every metre
        float brush = 0.92 + 0.1 * Noise(vec2(uv.x * 60.0, uv.y * 1.5));
        return vec2(brush * (1.0 - 0.35 * Lines(uv, vec2(0.01))), 1.0);
    }
    if (kind == 4) {  // wood: planks 0.2 m wide with rings of grain along them
        vec2 w = uv;
        float plank = floor(w.y * 5.0);
        float ring = sin((w.x * 0.6 + Fbm(vec2(w.x * 0.4, w.y * 9.0 + plank * 3.1)) * 3.0) * 18.0);
        float tone = 0.85 + 0.2 * Hash(vec2(plank, 7.0)) + 0.08 * ring;
        return vec2(tone * (1.0 - 0.45 * Lines(vec2(0.5, w.y * 5.0), vec2(0.0, 0.04))), 0.0);
    }
    if (kind == 5) {  // striped: diagonal bands 0.2 m wide, half dark, on every face
        float band = smoothstep(0.45, 0.55, abs(fract((uv.x + uv.y) * 2.5) - 0.5) * 2.0);
        return vec2(mix(0.3, 1.05, band), 1.0);
    }
    if (kind == 6) {  // dotted: light dots on a dark ground, 4 to the metre
        vec2 g = fract(uv * 4.0) - 0.5;
        float dotMask = 1.0 - smoothstep(0.26, 0.32, length(g));
        return vec2(mix(0.35, 1.1, dotMask), 0.0);
    }
    return vec2(1.0, 0.0);
}

float SunShadow(vec3 p, vec3 n) {
    if (uShadows == 0) return 1.0;
    // Pushed out along the normal by a couple of texels so faces do not shadow themselves.
    vec4 s = uShadowViewProj * vec4(p + n * uShadowTexel * 1.5, 1.0);
    vec3 c = s.xyz / s.w * 0.5 + 0.5;
    if (any(lessThan(c.xy, vec2(0.0))) || any(greaterThan(c.xy, vec2(1.0))) || c.z > 1.0) return 1.0;
    vec2 t = vec2(1.0 / textureSize(uShadowMap, 0).x);
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2((i & 1) == 0 ? -0.5 : 0.5, i < 2 ? -0.5 : 0.5) * t * 1.5;
        lit += texture(uShadowMap, vec3(c.xy + o, c.z - 0.0005));
    }
    return lit * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 vn = normalize(vViewNormal);
    if (!gl_FrontFacing) { n = -n; vn = -vn; }
    vec3 c = vColor.rgb;
    vec3 toEye = normalize(uCamPos - vWorld);
    if (uUnlit == 0) {
        vec2 d = Detail(int(vSurface.x + 0.5), vWorld, n);
        c *= d.x;
        float hemi = 0.75 + 0.25 * n.y;
        float sun = max(dot(n, -uSunDir), 0.0) * SunShadow(vWorld, n);
        vec3 light = uAmbient * hemi + uSunColor * sun;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 dl = uPointPos[i] - vWorld;
            float dist = length(dl);
            float att = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
            light += uPointColor[i] * att * att * max(dot(n, dl / max(dist, 1e-4)), 0.0);
        }
        c *= light;
        if (d.y > 0.0) {
            vec3 h = normalize(toEye - uSunDir);
            c += uSunColor * pow(max(dot(n, h), 0.0), 48.0) * 0.5 * sun;
        }
    }
    c += vColor.rgb * vSurface.y;
    float dist = length(vWorld - uCamPos);
    float fd = uFogDensity * dist;
    // Thicker low down: distant ground sinks into haze before the rooftops do.
    float height = exp(-max(vWorld.y, 0.0) * 0.04);
    float fog = 1.0 - exp(-fd * fd * (0.6 + 0.8 * height));
    c = mix(c, uFogColor, fog);
    oColor = vec4(c, vColor.a);
    oNormal = vec4(vn * 0.5 + 0.5, 1.0);
}
)";

// A triangle covering the screen, from gl_VertexID alone.
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Also needs kNoiseLibrary in front of it. The view ray comes from unprojecting the pixel on the
// near and far planes, so no camera position is needed. uSunDir is the way the light travels,
// hence the negation. A black sun colour makes hasSun 0, which removes the disc; otherwise its rim
// fades between about 1.4 and 2 degrees from the centre. uClouds moves the noise threshold: at
// 0.5, cover rises from 0.5 to 0.8. Fog is strongest at and below the horizon and gone once up
// reaches a third. The stored normal decodes to zero, with alpha 0.
inline constexpr const char* kSkyFragment = R"(
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform float uFogAmount;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uClouds;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oNormal;
float Clouds(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < 5; ++i) { v += a * Noise(p); p = p * 2.03 + vec2(1.7, 9.2); a *= 0.5; }
    return v;
}
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vUv * 2.0 - 1.0, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uTop, sqrt(up));
    vec3 toSun = -uSunDir;
    float sunDot = max(dot(dir, toSun), 0.0);
    // A warm glow around the sun, then the disc itself with a soft rim.
    c += uSunColor * (pow(sunDot, 8.0) * 0.25 + pow(sunDot, 64.0) * 0.35);
    float hasSun = step(1e-6, dot(uSunColor, uSunColor));
    c = mix(c, vec3(1.0, 0.97, 0.9) * 1.6, smoothstep(0.9994, 0.9997, sunDot) * hasSun);
    if (dir.y > 0.0 && uClouds > 0.0) {
        // Clouds on a plane overhead, thinning towards the horizon where they would alias.
        vec2 p = dir.xz / (dir.y + 0.12) * 1.6;
        float n = Clouds(p);
        float cover = smoothstep(1.0 - uClouds, 1.05 - uClouds * 0.5, n);
        vec3 cloud = mix(vec3(0.78, 0.8, 0.85), vec3(1.0), smoothstep(0.4, 0.8, Clouds(p + toSun.xz * 0.3)));
        cloud += uSunColor * pow(sunDot, 6.0) * 0.3;
        c = mix(c, cloud, cover * smoothstep(0.0, 0.25, dir.y) * 0.85);
    }
    c = mix(c, uHorizon * 0.75, clamp(-dir.y * 2.0, 0.0, 1.0));
    c = mix(c, uFogColor, uFogAmount * (1.0 - clamp(up * 3.0, 0.0, 1.0)));
    oColor = vec4(c, 1.0);
    oNormal = vec4(0.5, 0.5, 0.5, 0.0);
}
)";

// Positions are already in world space, so there is no object matrix, and the colour comes with
// each vertex instead of each object. Locations 0 and 1 therefore mean something different from
// the mesh layout only at 1, where the colour stands in place of the normal.
inline constexpr const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Passes the interpolated colour through without lighting, shadow or fog, so distant geometry
// drawn this way does not fade into haze. Alpha is kept as given, and it shows as transparency
// only when blending is enabled.
inline constexpr const char* kWorldFragment = R"(#version 330 core
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vColor; }
)";

// Screen overlays in normalized device coordinates; mode 1 is a soft round glow.
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// For the glow, vUv has to run from -1 to 1 with the centre at 0. Alpha falls as (1 - r) squared,
// so halfway out it is a quarter, and the clamp keeps the corners of a quad, where r exceeds 1, at
// zero instead of rising again. Colour is not multiplied by alpha, so the blend has to do that. In
// other modes vUv has no effect.
inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
out vec4 oColor;
void main() {
    float a = vColor.a;
    if (uMode == 1) {
        float r = clamp(length(vUv), 0.0, 1.0);
        a *= (1.0 - r) * (1.0 - r);
    }
    oColor = vec4(vColor.rgb, a);
}
)";

// Linear turns stored depth back into distance from the eye, assuming a perspective projection:
// with near 0.1 and far 100, depth 0 gives 0.1 and depth 1 gives 100. uDepth must be read without
// depth comparison. Differences span two texels and are divided by the centre distance, so a step
// of 1 at distance 10 gives 0.1, doubled to 0.2 before the thresholds. Normals catch creases where
// depth is continuous: two perpendicular faces give about 0.35 across one axis. uLower must be
// below uUpper, as smoothstep needs. Background alpha 0 keeps the image and 1 replaces it with a
// flat colour.
inline constexpr const char* kContourFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform sampler2D uNormal;
uniform vec2 uTexel;
uniform vec4 uBackground;
uniform vec4 uForeground;
uniform float uLower;
uniform float uUpper;
uniform float uNear;
uniform float uFar;
out vec4 oColor;
float Linear(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}
void main() {
    vec2 dx = vec2(uTexel.x, 0.0);
    vec2 dy = vec2(0.0, uTexel.y);
    float d = Linear(vUv);
    float gx = Linear(vUv + dx) - Linear(vUv - dx);
    float gy = Linear(vUv + dy) - Linear(vUv - dy);
    float depthEdge = length(vec2(gx, gy)) / max(d, 1e-3);
    vec3 nx = texture(uNormal, vUv + dx).xyz - texture(uNormal, vUv - dx).xyz;
    vec3 ny = texture(uNormal, vUv + dy).xyz - texture(uNormal, vUv - dy).xyz;
    float normalEdge = length(nx) + length(ny);
    float edge = smoothstep(uLower, uUpper, max(depthEdge * 2.0, normalEdge * 0.5));
    vec3 src = texture(uColor, vUv).rgb;
    vec3 base = mix(src, uBackground.rgb, uBackground.a);
    oColor = vec4(mix(base, uForeground.rgb, edge * uForeground.a), 1.0);
}
)";

inline constexpr const char* kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform float uThreshold;
uniform vec2 uSourceTexel;
out vec4 oColor;
// Four bilinear taps cover the 4x4 source pixels under one output pixel, so a small bright
// thing does not flicker as it moves.
void main() {
    vec3 c = 0.25 * (texture(uColor, vUv + uSourceTexel * vec2(-1.0, -1.0)).rgb +
                     texture(uColor, vUv + uSourceTexel * vec2(1.0, -1.0)).rgb +
                     texture(uColor, vUv + uSourceTexel * vec2(-1.0, 1.0)).rgb +
                     texture(uColor, vUv + uSourceTexel * vec2(1.0, 1.0)).rgb);
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    oColor = vec4(c * smoothstep(uThreshold, uThreshold + 0.2, l), 1.0);
}
)";

// One axis of a separable blur, so uStep should be one texel along x or y and a full blur takes a
// run for each. Five fetches cover nine texels because the offsets fall between texel centres: at
// 1.384615 linear filtering mixes texel 1 and texel 2 at about 0.615 to 0.385, giving them weights
// of 0.195 and 0.122. With nearest filtering this would break. The weights, counting each pair
// twice, add up to 1, so repeated runs neither brighten nor darken the image.
inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform vec2 uStep;
out vec4 oColor;
void main() {
    vec3 c = texture(uColor, vUv).rgb * 0.227027;
    c += texture(uColor, vUv + uStep * 1.384615).rgb * 0.316216;
    c += texture(uColor, vUv - uStep * 1.384615).rgb * 0.316216;
    c += texture(uColor, vUv + uStep * 3.230769).rgb * 0.070270;
    c += texture(uColor, vUv - uStep * 3.230769).rgb * 0.070270;
    oColor = vec4(c, 1.0);
}
)";

// Bloom is added on top, not mixed in, so an intensity of 0 returns the scene colour unchanged.
// Both textures share the same coordinates, which lets the bloom be smaller than the scene; linear
// filtering then stretches it smoothly. Sums above 1 are clipped when written to an 8-bit target.
// Source alpha is dropped and the result is opaque.
inline constexpr const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
out vec4 oColor;
void main() {
    vec3 c = texture(uColor, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
    oColor = vec4(c, 1.0);
}
)";

// Edge smoothing on the finished image at the render resolution (a compact FXAA): blends across
// the local edge by how strongly the luma changes, so stair steps soften but texture stays.
inline constexpr const char* kAntiAliasFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform vec2 uTexel;
out vec4 oColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 rgbM = texture(uColor, vUv).rgb;
    float lNW = Luma(texture(uColor, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float lNE = Luma(texture(uColor, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float lSW = Luma(texture(uColor, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float lSE = Luma(texture(uColor, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float lM = Luma(rgbM);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) { oColor = vec4(rgbM, 1.0); return; }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.25 * 0.125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uColor, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uColor, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uColor, vUv - dir * 0.5).rgb + texture(uColor, vUv + dir * 0.5).rgb);
    float lB = Luma(b);
    oColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";

}  // namespace vl::glsl
