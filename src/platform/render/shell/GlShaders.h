// GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace vl::glsl {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uView;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vViewNormal;
out vec4 vColor;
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
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vViewNormal;
in vec4 vColor;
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
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oNormal;
void main() {
    vec3 n = normalize(vNormal);
    vec3 vn = normalize(vViewNormal);
    if (!gl_FrontFacing) { n = -n; vn = -vn; }
    vec3 c = vColor.rgb;
    if (uUnlit == 0) {
        float hemi = 0.8 + 0.2 * n.y;
        vec3 light = uAmbient * hemi + uSunColor * max(dot(n, -uSunDir), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i] - vWorld;
            float dist = length(d);
            float att = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
            light += uPointColor[i] * att * att * max(dot(n, d / max(dist, 1e-4)), 0.0);
        }
        c *= light;
    }
    float fd = uFogDensity * length(vWorld - uCamPos);
    c = mix(uFogColor, c, exp(-fd * fd));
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

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform float uFogAmount;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oNormal;
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vUv * 2.0 - 1.0, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uTop, sqrt(up));
    c = mix(c, uHorizon * 0.75, clamp(-dir.y * 2.0, 0.0, 1.0));
    c = mix(c, uFogColor, uFogAmount * (1.0 - clamp(up * 3.0, 0.0, 1.0)));
    oColor = vec4(c, 1.0);
    oNormal = vec4(0.5, 0.5, 0.5, 0.0);
}
)";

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

}  // namespace vl::glsl
