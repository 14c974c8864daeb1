/*
 * Draws a camera's view of a scene with OpenGL and reads the result back. Render gathers the
 * visible things into a RenderView, then hands one Frame through the passes: shadow map, sky,
 * opaque, blended, image passes, anti-aliasing, bloom, composite and overlays. The passes up to
 * the composite work in offscreen targets at the render resolution or, for bloom, a quarter of it;
 * the last two draw into the window. Passes rely on GL state and textures left by earlier ones, so
 * their order matters. A current GL context is needed from Init until the renderer is destroyed.
 */
#include "platform/render/shell/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SunShadow.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/shell/GlResources.h"
#include "platform/render/shell/GlShaders.h"

namespace vl {
namespace {

using gl::DepthMap;
using gl::Link;
using gl::MeshBuffers;
using gl::SetColor3;
using gl::SetColor4;
using gl::StreamBuffer;
using gl::Target;
using gl::Texture;
using gl::U;

// 16 matrix floats, 4 for colour, then surface, emission and two of padding make 24, which fills
// six four-float attributes. DrawMeshes must append exactly this many per item, or later instances
// read shifted data.
constexpr int kInstanceFloats = 24;  // model matrix, colour, surface and emission
constexpr float kGlowQuadScale = 1.0f;
const GLenum kSceneBuffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};  // colour, view normals

// Uploaded as raw memory: DrawBlended describes it to GL as three position floats followed by four
// colour floats, so a changed field needs the offsets there changed too.
struct WorldVertex {
    float x, y, z;
    float r, g, b, a;
};

// Positions are already in clip space, -1 to 1 across the window. The u and v run from -1 to 1
// over a flare sprite and stay 0 for speed lines. DrawScreenOverlays hard-codes the offsets of 2
// and 4 floats.
struct OverlayVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

// A run of neighbouring instances that one draw call can cover; `first` counts instances, not
// bytes.
struct Batch {
    PrimitiveType mesh = PrimitiveType::Box;
    int lod = 0;
    bool unlit = false;
    int first = 0;  // instance index
    int count = 0;
};

}  // namespace

struct GlRenderer::Impl {
    GLuint meshProgram = 0, skyProgram = 0, worldProgram = 0, overlayProgram = 0;
    GLuint contourProgram = 0, brightProgram = 0, blurProgram = 0, compositeProgram = 0;
    GLuint shadowProgram = 0, antiAliasProgram = 0;
    struct {
        GLint viewProj, view, camPos, sunDir, sunColor, ambient, pointCount, pointPos, pointColor, pointRange,
            fogColor, fogDensity, unlit, shadows, shadowViewProj, shadowTexel, shadowMap;
    } mesh{};
    struct {
        GLint invViewProj, top, horizon, fogColor, fogAmount, sunDir, sunColor, clouds;
    } sky{};
    // GL ignores a uniform set at location -1, so these defaults are harmless until Init fills
    // them.
    GLint shadowViewProj = -1;
    GLint antiAliasColor = -1, antiAliasTexel = -1;
    GLint worldViewProj = -1;
    GLint overlayMode = -1;
    struct {
        GLint color, depth, normal, texel, background, foreground, lower, upper, nearPlane, farPlane;
    } contour{};
    GLint brightColor = -1, brightThreshold = -1, brightSourceTexel = -1, blurColor = -1, blurStep = -1;
    GLint compColor = -1, compBloom = -1, compBloomIntensity = -1;

    // Indexed by primitive type times kLodCount plus the level of detail; Init and DrawMeshes both
    // depend on this layout.
    std::array<MeshBuffers, kPrimitiveCount * kLodCount> meshes{};
    StreamBuffer instanceVbo;
    GLuint emptyVao = 0;
    GLuint worldVao = 0;
    StreamBuffer worldVbo;
    GLuint overlayVao = 0;
    StreamBuffer overlayVbo;

    // Scene target: colour, view normals and depth at the render resolution.
    GLuint sceneFbo = 0;
    // sceneColor is more than the scene's output: the image passes and anti-aliasing use it in
    // turn with `pass` as a source and a destination.
    Texture sceneColor, sceneNormal, sceneDepth;
    int sceneWidth = 0, sceneHeight = 0;
    Target pass;          // image pass ping-pong, render resolution
    Target bloomA, bloomB;  // quarter resolution: the blur hides the difference
    Texture black;        // bloom input when bloom is off
    DepthMap shadowMap;   // the sun's, sized by the render height

    std::vector<float> instanceData;
    std::vector<Batch> batches;
    std::vector<WorldVertex> worldVerts;
    std::vector<OverlayVertex> overlayVerts;
    unsigned frameCounter = 0;
    SunShadow shadow;
    // DrawShadowMap sets this and SetMeshUniforms reads it, so the shadow pass has to come first
    // in a frame.
    bool shadowDrawn = false;  // this frame

    bool Init(std::string& error);
    void Free();
    void EnsureTargets(int w, int h);
    // `lit`: the mesh program with its culling of closed shapes; otherwise the bound depth program,
    // both faces.
    int DrawMeshes(const std::vector<DrawItem>& items, int& instances, bool lit = true);
    void SetMeshUniforms(const RenderView& view, const Matrix4x4& viewProj);
    void BuildParticlesAndLines(const RenderView& view, const Camera& camera);
    void BuildOverlays(const RenderView& view, float aspect);

    // One frame's inputs and counters, handed from pass to pass.
    struct Frame {
        // A reference to the renderer's own view, so a Frame is meant to last for a single Render
        // call.
        const RenderView& view;
        Matrix4x4 viewProj;
        int width = 0;  // render resolution
        int height = 0;
        int calls = 0;
        int instances = 0;
    };
    void ClearWindow(int width, int height);
    void DrawShadowMap(Frame& f);
    void BeginScene(Frame& f);
    void DrawSky(Frame& f);
    void DrawOpaque(Frame& f);
    void DrawBlended(Frame& f, const Camera& camera);
    GLuint RunImagePasses(Frame& f);
    GLuint RunAntiAlias(Frame& f, GLuint image);
    GLuint RunBloom(Frame& f, GLuint image);
    void Composite(Frame& f, GLuint image, GLuint bloom, int targetWidth, int targetHeight);
    void DrawScreenOverlays(Frame& f, int targetWidth, int targetHeight);
};

// Each program is linked only if the one before it succeeded, so `error` keeps the first failure
// and testing the last id is enough. A failure leaves the later ids at 0, and the destructor can
// still release what was built.
bool GlRenderer::Impl::Init(std::string& error) {
    meshProgram = Link(glsl::kMeshVertex, glsl::kMeshFragment, error, glsl::kNoiseLibrary);
    skyProgram = meshProgram ? Link(glsl::kFullscreenVertex, glsl::kSkyFragment, error, glsl::kNoiseLibrary) : 0;
    worldProgram = skyProgram ? Link(glsl::kWorldVertex, glsl::kWorldFragment, error) : 0;
    overlayProgram = worldProgram ? Link(glsl::kOverlayVertex, glsl::kOverlayFragment, error) : 0;
    contourProgram = overlayProgram ? Link(glsl::kFullscreenVertex, glsl::kContourFragment, error) : 0;
    brightProgram = contourProgram ? Link(glsl::kFullscreenVertex, glsl::kBrightFragment, error) : 0;
    blurProgram = brightProgram ? Link(glsl::kFullscreenVertex, glsl::kBlurFragment, error) : 0;
    compositeProgram = blurProgram ? Link(glsl::kFullscreenVertex, glsl::kCompositeFragment, error) : 0;
    shadowProgram = compositeProgram ? Link(glsl::kShadowVertex, glsl::kShadowFragment, error) : 0;
    antiAliasProgram = shadowProgram ? Link(glsl::kFullscreenVertex, glsl::kAntiAliasFragment, error) : 0;
    if (antiAliasProgram == 0) return false;

    const GLuint m = meshProgram;
    // The values fill the struct by position, so this list must stay in the same order as the
    // fields of `mesh`; the same goes for `sky` and `contour` below.
    mesh = {U(m, "uViewProj"), U(m, "uView"), U(m, "uCamPos"), U(m, "uSunDir"), U(m, "uSunColor"),
            U(m, "uAmbient"), U(m, "uPointCount"), U(m, "uPointPos"), U(m, "uPointColor"), U(m, "uPointRange"),
            U(m, "uFogColor"), U(m, "uFogDensity"), U(m, "uUnlit"), U(m, "uShadows"), U(m, "uShadowViewProj"),
            U(m, "uShadowTexel"), U(m, "uShadowMap")};
    sky = {U(skyProgram, "uInvViewProj"), U(skyProgram, "uTop"), U(skyProgram, "uHorizon"),
           U(skyProgram, "uFogColor"), U(skyProgram, "uFogAmount"), U(skyProgram, "uSunDir"),
           U(skyProgram, "uSunColor"), U(skyProgram, "uClouds")};
    shadowViewProj = U(shadowProgram, "uViewProj");
    antiAliasColor = U(antiAliasProgram, "uColor");
    antiAliasTexel = U(antiAliasProgram, "uTexel");
    worldViewProj = U(worldProgram, "uViewProj");
    overlayMode = U(overlayProgram, "uMode");
    const GLuint c = contourProgram;
    contour = {U(c, "uColor"), U(c, "uDepth"), U(c, "uNormal"), U(c, "uTexel"), U(c, "uBackground"),
               U(c, "uForeground"), U(c, "uLower"), U(c, "uUpper"), U(c, "uNear"), U(c, "uFar")};
    brightColor = U(brightProgram, "uColor");
    brightThreshold = U(brightProgram, "uThreshold");
    brightSourceTexel = U(brightProgram, "uSourceTexel");
    blurColor = U(blurProgram, "uColor");
    blurStep = U(blurProgram, "uStep");
    compColor = U(compositeProgram, "uColor");
    compBloom = U(compositeProgram, "uBloom");
    compBloomIntensity = U(compositeProgram, "uBloomIntensity");

    instanceVbo.Create();
    for (int i = 0; i < kPrimitiveCount * kLodCount; ++i) {
        // Undoes the type and level index: with 3 levels, for example, i = 7 would be type 2,
        // level 1.
        const MeshData& data = PrimitiveMesh(static_cast<PrimitiveType>(i / kLodCount), i % kLodCount);
        MeshBuffers& b = meshes[static_cast<size_t>(i)];
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (size_t v = 0; v < data.positions.size(); ++v) {
            const Vector3& p = data.positions[v];
            const Vector3& n = data.normals[v];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // The vertex array records its element buffer, so drawing later needs only the vertex
        // array bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Attributes 2 to 7 carry the instance data and advance once per instance. Their pointers
        // are left to DrawMeshes because the offset changes with each batch.
        for (GLuint a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        b.indexCount = static_cast<GLsizei>(data.indices.size());
    }

    // Full-screen passes take no vertex attributes, but a core profile context still requires some
    // vertex array to be bound when drawing.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &worldVao);
    worldVbo.Create();
    glBindVertexArray(worldVao);
    // Only the enable flags are set here; the pointers follow at draw time, once the stream buffer
    // has been filled.
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glGenVertexArrays(1, &overlayVao);
    overlayVbo.Create();
    glBindVertexArray(overlayVao);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glBindVertexArray(0);

    black.Make(1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
    const std::uint8_t zero[4] = {0, 0, 0, 255};
    // This writes to whichever texture is bound, so it relies on Make leaving the new one bound.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, zero);

    // Starting capacity only: the vectors grow past it when a scene needs more, and clearing them
    // each frame keeps the memory.
    instanceData.reserve(4096 * kInstanceFloats);
    worldVerts.reserve(8192);
    overlayVerts.reserve(2048);
    batches.reserve(64);
    return true;
}

// Works after a partly failed Init as well, since GL's delete calls ignore names that are 0.
void GlRenderer::Impl::Free() {
    for (GLuint p : {meshProgram, skyProgram, worldProgram, overlayProgram, contourProgram, brightProgram,
                     blurProgram, compositeProgram, shadowProgram, antiAliasProgram})
        if (p != 0) glDeleteProgram(p);
    for (MeshBuffers& b : meshes) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ebo);
    }
    instanceVbo.Free();
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &worldVao);
    worldVbo.Free();
    glDeleteVertexArrays(1, &overlayVao);
    overlayVbo.Free();
    sceneColor.Free();
    sceneNormal.Free();
    sceneDepth.Free();
    if (sceneFbo != 0) glDeleteFramebuffers(1, &sceneFbo);
    pass.Free();
    bloomA.Free();
    bloomB.Free();
    black.Free();
    shadowMap.Free();
}

void GlRenderer::Impl::EnsureTargets(int w, int h) {
    // Targets are rebuilt only when the render size changes, so a steady resolution costs nothing
    // here.
    if (w == sceneWidth && h == sceneHeight) return;
    if (sceneFbo == 0) glGenFramebuffers(1, &sceneFbo);
    // Colour is filtered linearly because the composite stretches it to the window. Normals and
    // depth use the nearest texel, so the contour pass reads stored values rather than blends
    // across an edge.
    sceneColor.Make(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
    sceneNormal.Make(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
    sceneDepth.Make(w, h, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor.id, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, sceneNormal.id, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth.id, 0);
    pass.Make(w, h);
    // A 1280 by 720 image gets 320 by 180 bloom targets. The floor of 1 matters for images under 4
    // pixels on a side, where the division gives 0 and RunBloom would later divide by it.
    bloomA.Make(std::max(1, w / 4), std::max(1, h / 4));
    bloomB.Make(std::max(1, w / 4), std::max(1, h / 4));
    sceneWidth = w;
    sceneHeight = h;
}

void GlRenderer::Impl::SetMeshUniforms(const RenderView& view, const Matrix4x4& viewProj) {
    glUseProgram(meshProgram);
    glUniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(mesh.view, 1, GL_FALSE, view.view.m);
    glUniform3f(mesh.camPos, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    // Without a sun the shader still gets a unit direction, while the zero intensity below removes
    // its light.
    const Vector3 sunDir = view.hasSun ? view.sun.direction.normalized() : Vector3::down();
    glUniform3f(mesh.sunDir, sunDir.x, sunDir.y, sunDir.z);
    SetColor3(mesh.sunColor, view.sun.color, view.hasSun ? view.sun.intensity : 0.0f);
    SetColor3(mesh.ambient, view.ambient);
    const int points = static_cast<int>(view.pointLights.size());
    glUniform1i(mesh.pointCount, points);
    // The arrays have a fixed size, so the view must hold no more than kMaxPointLights lights.
    // Unused entries stay zero, and pointCount tells the shader how many count.
    float pos[3 * RenderView::kMaxPointLights] = {};
    float col[3 * RenderView::kMaxPointLights] = {};
    float range[RenderView::kMaxPointLights] = {};
    for (int i = 0; i < points; ++i) {
        const LightItem& l = view.pointLights[static_cast<size_t>(i)];
        pos[i * 3] = l.position.x;
        pos[i * 3 + 1] = l.position.y;
        pos[i * 3 + 2] = l.position.z;
        col[i * 3] = l.color.r * l.intensity;
        col[i * 3 + 1] = l.color.g * l.intensity;
        col[i * 3 + 2] = l.color.b * l.intensity;
        // The floor keeps a light with zero range from sending 0 to the shader.
        range[i] = std::max(l.range, 1e-3f);
    }
    glUniform3fv(mesh.pointPos, RenderView::kMaxPointLights, pos);
    glUniform3fv(mesh.pointColor, RenderView::kMaxPointLights, col);
    glUniform1fv(mesh.pointRange, RenderView::kMaxPointLights, range);
    SetColor3(mesh.fogColor, view.fogColor);
    glUniform1f(mesh.fogDensity, view.fog ? view.fogDensity : 0.0f);
    glUniform1i(mesh.shadows, shadowDrawn ? 1 : 0);
    glUniformMatrix4fv(mesh.shadowViewProj, 1, GL_FALSE, shadow.viewProj.m);
    glUniform1f(mesh.shadowTexel, shadow.texelMetres);
    // The shadow map sits on unit 3, clear of units 0 to 2 that the image passes bind. Unit 0 is
    // made active again because later code binds textures there.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadowMap.depth.id);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(mesh.shadowMap, 3);
}

// One instanced draw per run of items sharing a mesh and shader.
int GlRenderer::Impl::DrawMeshes(const std::vector<DrawItem>& items, int& instances, bool lit) {
    if (items.empty()) return 0;
    instanceData.clear();
    batches.clear();
    for (const DrawItem& item : items) {
        const Batch& last = batches.empty() ? Batch{} : batches.back();
        // Only neighbours are merged, which keeps the items in their given order; blended items
        // depend on that order. Box, box, sphere, box becomes three batches of 2, 1 and 1
        // instances.
        if (batches.empty() || last.mesh != item.mesh || last.lod != item.lod || last.unlit != item.unlit)
            batches.push_back({item.mesh, item.lod, item.unlit, static_cast<int>(instanceData.size() / kInstanceFloats), 0});
        ++batches.back().count;
        instanceData.insert(instanceData.end(), std::begin(item.model.m), std::end(item.model.m));
        // The two trailing zeros pad the record to kInstanceFloats.
        instanceData.insert(instanceData.end(), {item.color.r, item.color.g, item.color.b, item.color.a,
                                                 static_cast<float>(item.surface), item.emission, 0.0f, 0.0f});
    }
    // All batches share this one upload and then differ only in where they start reading.
    instanceVbo.Upload(instanceData.data(), static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)));
    int calls = 0;
    // Matches neither 0 nor 1, so the first batch sets the uniform whatever value an earlier call
    // left in the program.
    int unlitSet = -1;
    bool culling = true;  // the caller enabled it
    for (const Batch& b : batches) {
        const MeshBuffers& m = meshes[static_cast<size_t>(static_cast<int>(b.mesh) * kLodCount + b.lod)];
        glBindVertexArray(m.vao);
        // The batch's start goes into the attribute pointers, so instance numbering can begin at 0
        // in each draw. A batch starting at instance 10 begins 10 * 24 * 4 = 960 bytes in, and
        // each further attribute lies 16 bytes later.
        const size_t base = static_cast<size_t>(b.first) * kInstanceFloats * sizeof(float);
        constexpr GLsizei stride = kInstanceFloats * sizeof(float);
        for (GLuint a = 0; a < 6; ++a)
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
        if (lit && unlitSet != (b.unlit ? 1 : 0)) {
            unlitSet = b.unlit ? 1 : 0;
            glUniform1i(mesh.unlit, unlitSet);
        }
        // Flat primitives are seen from both sides.
        const bool flat = b.mesh == PrimitiveType::Plane || b.mesh == PrimitiveType::Quad;
        // `flat == culling` is true exactly when the state has to change: a flat mesh with culling
        // on, or a closed one with it off. In the depth pass `lit` is false, so culling stays as
        // the caller set it.
        if (lit && flat == culling) {
            culling = !flat;
            if (culling) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        instances += b.count;
        ++calls;
    }
    // Hands culling back enabled, as the caller had it, if the last batch was a flat one.
    if (lit && !culling) glEnable(GL_CULL_FACE);
    return calls;
}

void GlRenderer::Impl::BuildParticlesAndLines(const RenderView& view, const Camera& camera) {
    worldVerts.clear();
    const Vector3 right = camera.transform().right();
    const Vector3 up = camera.transform().up();
    const Vector3 eye = view.cameraPosition;
    // Corners go round the outline. Colour `ca` belongs to a and b, `cb` to c and d, so a strip
    // shades along its length. The two triangles are a-b-c and a-c-d.
    auto quad = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& ca,
                    const Color& cb) {
        const WorldVertex va{a.x, a.y, a.z, ca.r, ca.g, ca.b, ca.a};
        const WorldVertex vb{b.x, b.y, b.z, ca.r, ca.g, ca.b, ca.a};
        const WorldVertex vc{c.x, c.y, c.z, cb.r, cb.g, cb.b, cb.a};
        const WorldVertex vd{d.x, d.y, d.z, cb.r, cb.g, cb.b, cb.a};
        worldVerts.insert(worldVerts.end(), {va, vb, vc, va, vc, vd});
    };
    for (const ParticleSystem* ps : view.particles) {
        const auto& pool = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            const Particle& p = pool[static_cast<size_t>(i)];
            // Built from the camera's right and up axes, so particles face the viewer; `size` is
            // the full edge length, hence the half.
            const Vector3 r = right * (p.size * 0.5f);
            const Vector3 u = up * (p.size * 0.5f);
            quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, p.color, p.color);
        }
    }
    // A strip segment from a to b, widened across the view direction.
    auto segment = [&](const Vector3& a, const Vector3& b, float wa, float wb, const Color& ca, const Color& cb) {
        const Vector3 along = b - a;
        Vector3 side = Vector3::Cross(along, a - eye).normalized();
        // A proper side vector has length 1. When the segment points at the eye or has no length
        // the cross product vanishes, and the camera's right axis is used instead; 0.5 separates
        // the two cases.
        if (side.sqrMagnitude() < 0.5f) side = right;
        quad(a - side * (wa * 0.5f), a + side * (wa * 0.5f), b + side * (wb * 0.5f), b - side * (wb * 0.5f), ca, cb);
    };
    for (const LineRenderer* line : view.lines) {
        const int n = line->positionCount();
        // A line of one point yields no segment, which also keeps n - 1 from being a zero divisor.
        // With 5 points, t runs 0, 0.25, 0.5, 0.75, 1.
        for (int i = 0; i + 1 < n; ++i) {
            const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            segment(line->WorldPoint(i), line->WorldPoint(i + 1), Mathf::Lerp(line->startWidth, line->endWidth, t0),
                    Mathf::Lerp(line->startWidth, line->endWidth, t1),
                    Color::Lerp(line->startColor, line->endColor, t0), Color::Lerp(line->startColor, line->endColor, t1));
        }
    }
    for (const TrailRenderer* trail : view.trails) {
        const int n = trail->pointCount();
        // The floor avoids dividing by zero for a trail whose time is 0.
        const float life = std::max(trail->time, 1e-3f);
        // Width depends on a point's age, not on its place in the list: a fresh point has
        // startWidth and one as old as the trail's time has endWidth.
        auto widthAt = [&](int i) {
            return Mathf::Lerp(trail->startWidth, trail->endWidth, trail->PointAge(i) / life);
        };
        auto colorAt = [&](int i) {
            Color c = trail->color;
            // Opacity falls in a straight line with age, so a point halfway through its life has
            // half the trail's alpha.
            c.a *= 1.0f - Mathf::Clamp01(trail->PointAge(i) / life);
            return c;
        };
        for (int i = 0; i + 1 < n; ++i) segment(trail->Point(i), trail->Point(i + 1), widthAt(i), widthAt(i + 1), colorAt(i), colorAt(i + 1));
        // The head follows the entity between recorded points.
        if (n >= 1) {
            Color head = trail->color;
            // This last piece joins the newest point to the current position at full colour and
            // start width, so even a single recorded point shows a trail.
            segment(trail->Point(n - 1), trail->transform().position(), widthAt(n - 1), trail->startWidth,
                    colorAt(n - 1), head);
        }
    }
}

void GlRenderer::Impl::BuildOverlays(const RenderView& view, float aspect) {
    overlayVerts.clear();
    // Speed lines: thin wedges from near the focus out past the screen edge, reshuffled each frame.
    if (view.speedLines > 0.0f && view.speedLinesCount > 0) {
        // The strength scales the number as well as the opacity: 200 lines at strength 0.5 make
        // 100. Any strength above 0 draws at least one.
        const int count = std::max(1, static_cast<int>(std::lround(view.speedLinesCount * view.speedLines)));
        // Mixing in the frame counter gives each frame its own pattern, while the same counter
        // value repeats the same lines.
        std::uint32_t seed = 0x2545F491u ^ (frameCounter * 0x9E3779B9u);
        auto next = [&seed]() {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 = 16777216
            // gives a value from 0 up to but not including 1.
            return static_cast<float>(seed >> 8) * (1.0f / 16777216.0f);
        };
        // Turns the focus from 0..1 viewport units into clip space, so 0.5 becomes 0 and 0.75
        // becomes 0.5.
        const float fx = view.speedLinesFocus.x * 2.0f - 1.0f;
        const float fy = view.speedLinesFocus.y * 2.0f - 1.0f;
        const Color c = view.speedLinesColor;
        for (int i = 0; i < count; ++i) {
            const float angle = next() * 2.0f * Mathf::PI;
            const float inner = 0.45f + next() * 0.4f;
            // In the square space used here, a corner of a 16:9 window lies about 2.04 from the
            // centre, so with a centred focus a radius of 3 ends off screen.
            const float outer = 3.0f;
            const float halfWidth = 0.004f + next() * 0.01f;
            const float dx = std::cos(angle);
            const float dy = std::sin(angle);
            // Directions in a square space, so lines are evenly spread on a wide screen.
            auto at = [&](float r, float side) {
                const float px = dx * r - dy * side;
                const float py = dy * r + dx * side;
                return std::pair<float, float>{fx + px / aspect, fy + py};
            };
            const auto [ix, iy] = at(inner, 0.0f);
            // The width grows with the radius: a halfWidth of 0.01 becomes 0.03 to each side at
            // the outer end, while the inner end is a single point.
            const auto [ax, ay] = at(outer, halfWidth * outer);
            const auto [bx, by] = at(outer, -halfWidth * outer);
            const float alpha = c.a * view.speedLines;
            // The tip has zero alpha, so a line fades in from the focus instead of starting
            // abruptly.
            overlayVerts.push_back({ix, iy, 0.0f, 0.0f, c.r, c.g, c.b, 0.0f});
            overlayVerts.push_back({ax, ay, 0.0f, 0.0f, c.r, c.g, c.b, alpha});
            overlayVerts.push_back({bx, by, 0.0f, 0.0f, c.r, c.g, c.b, alpha});
        }
    }
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    // Without a mesh program Init created nothing, so no GL call is made and a renderer that was
    // never started can be destroyed without a context.
    if (impl_->meshProgram != 0) impl_->Free();
}

bool GlRenderer::Init(std::string& error) { return impl_->Init(error); }

void GlRenderer::Render(Scene& scene, const Camera* camera, int targetWidth, int targetHeight,
                        RenderResolution::Size renderSize) {
    Impl& g = *impl_;
    ++g.frameCounter;
    stats_ = RenderStats{};
    stats_.targetWidth = targetWidth;
    stats_.targetHeight = targetHeight;
    // A requested size of zero or less becomes one pixel, which keeps the textures valid and the
    // texel divisions below finite.
    const int rw = std::max(1, renderSize.width);
    const int rh = std::max(1, renderSize.height);
    stats_.renderWidth = rw;
    stats_.renderHeight = rh;
    // With no camera the window is still cleared to black, so an old picture does not linger, and
    // the view is emptied.
    if (camera == nullptr) {
        view_.Clear();
        g.ClearWindow(targetWidth, targetHeight);
        return;
    }
    // The view has to be filled before the Frame is built, since the Frame multiplies its matrices
    // at once.
    CollectRenderView(scene, *camera, view_);
    g.EnsureTargets(rw, rh);

    // The camera's aspect follows the window's unless the game fixed it.
    Impl::Frame frame{view_, view_.projection * view_.view, rw, rh};
    g.DrawShadowMap(frame);
    g.BeginScene(frame);
    g.DrawSky(frame);
    g.DrawOpaque(frame);
    g.DrawBlended(frame, *camera);
    // The image passes run first and anti-aliasing smooths their result, so drawn contours are
    // smoothed too. Bloom then works from that smoothed image.
    const GLuint image = g.RunAntiAlias(frame, g.RunImagePasses(frame));
    const GLuint bloom = g.RunBloom(frame, image);
    g.Composite(frame, image, bloom, targetWidth, targetHeight);
    g.DrawScreenOverlays(frame, targetWidth, targetHeight);
    glBindVertexArray(0);
    stats_.drawCalls = frame.calls;
    stats_.instances = frame.instances;
}

void GlRenderer::Impl::ClearWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Impl::DrawShadowMap(Frame& f) {
    // Set on every frame with a camera, so turning shadows off also stops the mesh shader from
    // using an old map.
    shadowDrawn = f.view.shadows;
    if (!shadowDrawn) return;
    const int size = ShadowMapSize(f.height);
    // The map's size follows the render height, and its texture is remade only when that size
    // changes.
    if (shadowMap.size != size) shadowMap.Make(size);
    shadow = FitSunShadow(f.view, f.view.sun.direction, f.view.shadowDistance, size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
    glViewport(0, 0, size, size);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear respects the depth mask, so writing must be on before the clear or the old depths
    // would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces: the thin slabs of a level have no back to them seen from the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, so that surfaces do not shadow
    // themselves in speckles through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, shadow.viewProj.m);
    // Casters get their own counter, so the instance statistic leaves them out while their draw
    // calls are still counted.
    int casters = 0;
    f.calls += DrawMeshes(f.view.shadowCasters, casters, /*lit=*/false);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::Impl::BeginScene(Frame& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, f.width, f.height);
    // Later passes leave only the colour attachment selected, so both are chosen again before
    // clearing and drawing; the clear colour therefore goes into the normals texture as well.
    glDrawBuffers(2, kSceneBuffers);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const Color clear = f.view.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Impl::DrawSky(Frame& f) {
    glBindVertexArray(emptyVao);
    if (!f.view.clearToSky) return;
    // With the depth test off GL writes no depth either, so the sky fills the picture and
    // everything drawn afterwards still passes against the cleared depth.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProgram);
    const Matrix4x4 inv = f.viewProj.inverse();
    glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, inv.m);
    SetColor3(sky.top, f.view.skyTop);
    SetColor3(sky.horizon, f.view.skyHorizon);
    SetColor3(sky.fogColor, f.view.fogColor);
    // Fog density 0.02 gives an amount of 0.4, and from 0.05 upwards the clamp holds it at 1.
    glUniform1f(sky.fogAmount, f.view.fog ? Mathf::Clamp01(f.view.fogDensity * 20.0f) : 0.0f);
    const Vector3 sunDir = f.view.hasSun ? f.view.sun.direction.normalized() : Vector3::down();
    glUniform3f(sky.sunDir, sunDir.x, sunDir.y, sunDir.z);
    SetColor3(sky.sunColor, f.view.sun.color, f.view.hasSun ? f.view.sun.intensity : 0.0f);
    glUniform1f(sky.clouds, f.view.cloudCover);
    // Three vertices without any buffer: the vertex shader makes them into a triangle covering the
    // screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++f.calls;
}

void GlRenderer::Impl::DrawOpaque(Frame& f) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Closed meshes must list their triangles counter-clockwise as seen from outside, or culling
    // removes the visible side.
    glFrontFace(GL_CCW);
    SetMeshUniforms(f.view, f.viewProj);
    f.calls += DrawMeshes(f.view.opaque, f.instances);
}

// Blended things: colour only, depth tested, not written.
void GlRenderer::Impl::DrawBlended(Frame& f, const Camera& camera) {
    // Leaving out the second attachment keeps the normals of the opaque surfaces behind, which the
    // contour pass reads later.
    glDrawBuffers(1, kSceneBuffers);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by opaque ones but do not hide each other.
    glDepthMask(GL_FALSE);
    if (!f.view.transparent.empty()) {
        SetMeshUniforms(f.view, f.viewProj);
        f.calls += DrawMeshes(f.view.transparent, f.instances);
    }
    // Line and trail strips can turn either side to the camera, so culling has to be off for them.
    glDisable(GL_CULL_FACE);
    BuildParticlesAndLines(f.view, camera);
    if (!worldVerts.empty()) {
        glUseProgram(worldProgram);
        glUniformMatrix4fv(worldViewProj, 1, GL_FALSE, f.viewProj.m);
        glBindVertexArray(worldVao);
        // The upload comes before the pointers because glVertexAttribPointer takes the buffer
        // bound at that moment; the code counts on Upload leaving this one bound.
        worldVbo.Upload(worldVerts.data(), static_cast<GLsizeiptr>(worldVerts.size() * sizeof(WorldVertex)));
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), nullptr);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<const void*>(3 * sizeof(float)));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(worldVerts.size()));
        ++f.calls;
    }
    // The full-screen passes that follow need blending and depth testing off to replace each pixel
    // outright.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

// Image passes on the finished image, each reading the last result; returns the final image.
GLuint GlRenderer::Impl::RunImagePasses(Frame& f) {
    glBindVertexArray(emptyVao);
    GLuint current = sceneColor.id;
    for (const ImagePassItem& item : f.view.imagePasses) {
        // Contour is the one shader handled here; items with another shader leave the image as it
        // was.
        if (item.material->shader() != Shaders::Contour) continue;
        const Material& m = *item.material;
        // A pass must not sample the texture it draws into, so the output is the one of the pair
        // that does not hold the current image. The first pass goes from sceneColor to `pass`, a
        // second one back again.
        const GLuint out = current == pass.color.id ? sceneColor.id : pass.color.id;
        glBindFramebuffer(GL_FRAMEBUFFER, out == pass.color.id ? pass.fbo : sceneFbo);
        // Writing colour alone keeps sceneNormal intact for a further contour pass when the output
        // is the scene framebuffer.
        glDrawBuffers(1, kSceneBuffers);
        glUseProgram(contourProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, current);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, sceneDepth.id);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, sceneNormal.id);
        glUniform1i(contour.color, 0);
        glUniform1i(contour.depth, 1);
        glUniform1i(contour.normal, 2);
        glUniform2f(contour.texel, 1.0f / static_cast<float>(f.width), 1.0f / static_cast<float>(f.height));
        SetColor4(contour.background, m.GetColor("_Color0", Color::clear()));
        SetColor4(contour.foreground, m.GetColor("_Color1", Color::black()));
        const float lower = m.GetFloat("_Threshold1", 0.1f);
        glUniform1f(contour.lower, lower);
        // Keeps the upper threshold just above the lower one even if the material has them
        // reversed: 0.3 and 0.2 become 0.3 and 0.3001.
        glUniform1f(contour.upper, std::max(m.GetFloat("_Threshold2", 0.2f), lower + 1e-4f));
        glUniform1f(contour.nearPlane, std::max(f.view.nearPlane, 1e-3f));
        glUniform1f(contour.farPlane, std::max(f.view.farPlane, f.view.nearPlane + 1.0f));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glActiveTexture(GL_TEXTURE0);
        ++f.calls;
        current = out;
    }
    return current;
}

// Smooths edges at the render resolution, before the image is scaled to the window.
GLuint GlRenderer::Impl::RunAntiAlias(Frame& f, GLuint image) {
    // Takes whichever texture of the pair is free, so it works after any number of image passes,
    // including none.
    const GLuint out = image == pass.color.id ? sceneColor.id : pass.color.id;
    glBindFramebuffer(GL_FRAMEBUFFER, out == pass.color.id ? pass.fbo : sceneFbo);
    glViewport(0, 0, f.width, f.height);
    glDrawBuffers(1, kSceneBuffers);
    glUseProgram(antiAliasProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image);
    glUniform1i(antiAliasColor, 0);
    glUniform2f(antiAliasTexel, 1.0f / static_cast<float>(f.width), 1.0f / static_cast<float>(f.height));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++f.calls;
    return out;
}

// The glow texture for the composite: bright parts of `image`, blurred at quarter size.
GLuint GlRenderer::Impl::RunBloom(Frame& f, GLuint image) {
    if (!f.view.bloom || f.view.bloomIntensity <= 0.0f) return black.id;
    glViewport(0, 0, bloomA.width, bloomA.height);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
    glUseProgram(brightProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image);
    glUniform1i(brightColor, 0);
    glUniform1f(brightThreshold, f.view.bloomThreshold);
    // The step is that of the full-size source image, not of the quarter-size target being drawn.
    glUniform2f(brightSourceTexel, 1.0f / static_cast<float>(f.width), 1.0f / static_cast<float>(f.height));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(blurProgram);
    glUniform1i(blurColor, 0);
    // Half a quarter-size texel per step keeps the glow's reach on screen.
    const float sx = 0.5f / static_cast<float>(bloomA.width);
    const float sy = 0.5f / static_cast<float>(bloomA.height);
    // Each round blurs sideways from A into B, then vertically from B into A, so the result ends
    // in A. The second round doubles the step: at a width of 320 it goes from 0.0015625 to
    // 0.003125, widening the glow without more samples.
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
        glBindTexture(GL_TEXTURE_2D, bloomA.color.id);
        glUniform2f(blurStep, sx * static_cast<float>(i + 1), 0.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        glBindTexture(GL_TEXTURE_2D, bloomB.color.id);
        glUniform2f(blurStep, 0.0f, sy * static_cast<float>(i + 1));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // One bright pass plus two rounds of two blurs.
    f.calls += 5;
    return bloomA.color.id;
}

// Up to the window, scaled from the render resolution.
void GlRenderer::Impl::Composite(Frame& f, GLuint image, GLuint bloom, int targetWidth, int targetHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, targetWidth, targetHeight);
    glUseProgram(compositeProgram);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image);
    glUniform1i(compColor, 0);
    glUniform1i(compBloom, 1);
    // The black texture doubles as the sign that bloom was skipped, and its intensity is then
    // forced to 0.
    glUniform1f(compBloomIntensity, bloom == black.id ? 0.0f : f.view.bloomIntensity);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++f.calls;
}

// Speed lines and flares at full window resolution, over the composited image.
void GlRenderer::Impl::DrawScreenOverlays(Frame& f, int targetWidth, int targetHeight) {
    const float aspect = static_cast<float>(targetWidth) / static_cast<float>(std::max(1, targetHeight));
    BuildOverlays(f.view, aspect);
    // Speed lines fill the front of the buffer and flares follow, so this count marks where the
    // second draw with its other blend mode begins.
    const auto speedLineVerts = static_cast<GLsizei>(overlayVerts.size());
    for (const FlareItem& flare : f.view.flares) {
        const float cx = flare.viewport.x * 2.0f - 1.0f;
        const float cy = flare.viewport.y * 2.0f - 1.0f;
        // The factor 2 converts a viewport size to clip space: size 0.1 at brightness 1 gives 0.2.
        // The radius stops growing at brightness 2, the opacity already at 1.
        const float r = flare.size * kGlowQuadScale * std::min(flare.brightness, 2.0f) * 2.0f;
        const float a = flare.color.a * Mathf::Clamp01(flare.brightness);
        const Color& c = flare.color;
        auto sprite = [&](float hw, float hh, float alpha) {
            const OverlayVertex v0{cx - hw, cy - hh, -1, -1, c.r, c.g, c.b, alpha};
            const OverlayVertex v1{cx + hw, cy - hh, 1, -1, c.r, c.g, c.b, alpha};
            const OverlayVertex v2{cx + hw, cy + hh, 1, 1, c.r, c.g, c.b, alpha};
            const OverlayVertex v3{cx - hw, cy + hh, -1, 1, c.r, c.g, c.b, alpha};
            overlayVerts.insert(overlayVerts.end(), {v0, v1, v2, v0, v2, v3});
        };
        // Dividing the half width by the aspect keeps the glow round: in a window twice as wide as
        // high, a radius of 0.2 becomes 0.1 across and 0.2 up.
        sprite(r / aspect, r, a);                  // the glow
        sprite(r * 3.0f / aspect, r * 0.06f, a);   // a horizontal streak
    }
    if (overlayVerts.empty()) return;
    glEnable(GL_BLEND);
    glUseProgram(overlayProgram);
    glBindVertexArray(overlayVao);
    overlayVbo.Upload(overlayVerts.data(), static_cast<GLsizeiptr>(overlayVerts.size() * sizeof(OverlayVertex)));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<const void*>(4 * sizeof(float)));
    if (speedLineVerts > 0) {
        // Speed lines cover the picture by their alpha, while the flares below are added to it and
        // can only brighten it.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(overlayMode, 0);
        glDrawArrays(GL_TRIANGLES, 0, speedLineVerts);
        ++f.calls;
    }
    if (static_cast<GLsizei>(overlayVerts.size()) > speedLineVerts) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glUniform1i(overlayMode, 1);
        glDrawArrays(GL_TRIANGLES, speedLineVerts, static_cast<GLsizei>(overlayVerts.size()) - speedLineVerts);
        ++f.calls;
    }
    glDisable(GL_BLEND);
}

void GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer has to be read before the swap, after which its contents are undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, and the middle row stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
}

}  // namespace vl
