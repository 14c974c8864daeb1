/*
 * Renders the game's interface and the ImGui overlay through one ImGui context and one small
 * OpenGL program. Init builds the font atlas, shader and buffers and installs the text measuring
 * callback; it needs a current GL context. In each frame BeginFrame must come first, Draw then
 * translates interface commands into ImGui's background list, and EndFrame turns everything
 * gathered into GL draw calls. Because both kinds of drawing end up in the same draw data, the
 * interface lies beneath the overlay's windows.
 */
#include "platform/render/shell/UiPainter.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/shell/FontLookup.h"
#include "platform/ui/UiDrawList.h"

namespace vl {
namespace {

constexpr float kOverlayFontSize = 15.0f;
// Baked into the atlas at this size as a third font, so that FontFor can serve headings without
// enlarging small glyphs.
constexpr float kTitleFontSize = 96.0f;

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Solid shapes use this shader too: they sample a white texel of the font atlas, so the product is
// just the vertex colour.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 ToIm(const Vector2& v) { return {v.x, v.y}; }

// Compile status is not read here; a shader that failed to compile makes the link fail, which Init
// does check.
GLuint Shader(GLenum type, const char* src) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// 64 << 20 is 67,108,864 bytes (64 MiB), well within the int that the size is later converted to.
constexpr std::streamsize kMaxFontBytes = 64 << 20;

// The whole font file in memory the atlas may own, or null when it cannot be read.
void* ReadFontFile(const std::string& path, int& size) {
    // Opened at the end so that tellg gives the file's length; the read position must go back to 0
    // before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamsize bytes = in.tellg();
    // Also catches the -1 that tellg returns on failure.
    if (bytes <= 0 || bytes > kMaxFontBytes) return nullptr;
    in.seekg(0);
    // The atlas releases memory it owns with ImGui's allocator, so the buffer has to come from
    // that allocator as well.
    void* data = IM_ALLOC(static_cast<size_t>(bytes));
    if (!in.read(static_cast<char*>(data), bytes)) {
        IM_FREE(data);
        return nullptr;
    }
    size = static_cast<int>(bytes);
    return data;
}

}  // namespace

struct UiPainter::Impl {
    ImGuiContext* context = nullptr;
    bool sdlBackend = false;
    ImFont* uiFont = nullptr;
    ImFont* titleFont = nullptr;  // large text is drawn from glyphs of its own size, not scaled up

    // Sizes up to and including 1.25 times the atlas size use uiFont. Larger ones use titleFont,
    // or uiFont again when the built-in font is in use and there is no title font.
    [[nodiscard]] ImFont* FontFor(float size) const {
        return titleFont != nullptr && size > UiPainter::kAtlasFontSize * 1.25f ? titleFont : uiFont;
    }
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0, fontTexture = 0;
    GLint projLoc = -1, texLoc = -1;

    void LoadFonts(ImGuiIO& io);
    void RenderDrawData(ImDrawData* data, int fbWidth, int fbHeight);
};

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}

UiPainter::~UiPainter() {
    Impl& g = *impl_;
    // Without a context Init never ran, so there are no GL objects to delete.
    if (g.context == nullptr) return;
    // The callback holds raw pointers to impl_ and the context, so it is removed before either is
    // destroyed.
    SetTextMeasure(nullptr);
    ImGui::SetCurrentContext(g.context);
    // The SDL backend keeps its state in the current ImGui context and must shut down while that
    // context still exists.
    if (g.sdlBackend) ImGui_ImplSDL2_Shutdown();
    // If Init stopped at the link step, the vertex array and buffers are still 0, and GL ignores 0
    // in these delete calls.
    glDeleteProgram(g.program);
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    glDeleteTextures(1, &g.fontTexture);
    ImGui::DestroyContext(g.context);
}

// The overlay and interface sizes from the system's font; the built-in font otherwise, which still
// gives real glyph metrics.
void UiPainter::Impl::LoadFonts(ImGuiIO& io) {
    const std::string path = FindInterfaceFont();
    int size = 0;
    void* data = path.empty() ? nullptr : ReadFontFile(path, size);
    if (data != nullptr) {
        // Added first, which makes it ImGui's default font: overlay widgets use it without asking
        // for it.
        io.Fonts->AddFontFromMemoryTTF(data, size, kOverlayFontSize);
        ImFontConfig shared;
        shared.FontDataOwnedByAtlas = false;  // the first font owns the bytes
        uiFont = io.Fonts->AddFontFromMemoryTTF(data, size, UiPainter::kAtlasFontSize, &shared);
        titleFont = io.Fonts->AddFontFromMemoryTTF(data, size, kTitleFontSize, &shared);
    } else if (!path.empty()) {
        Log::Warn("RENDER: font " + path + " could not be read; interface text uses the built-in pixel font");
    }
    // Reached when no font was found, when it could not be read, or when the atlas gave back no
    // font. Clear discards all the atlas's fonts, so titleFont must not keep pointing at one.
    if (uiFont == nullptr) {
        titleFont = nullptr;
        io.Fonts->Clear();
        uiFont = io.Fonts->AddFontDefault();
    }
}

// On false the context and the GL objects made so far stay in impl_, and the destructor releases
// them.
bool UiPainter::Init(SDL_Window* window, std::string& error) {
    Impl& g = *impl_;
    IMGUI_CHECKVERSION();
    g.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(g.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the overlay keeps no files next to the game
    io.BackendRendererName = "vaultline";
    // Tells ImGui that draw commands may carry a vertex offset, so a list can pass 65,536 vertices
    // even with 16-bit indices. RenderDrawData has to honour that offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::StyleColorsDark();

    g.LoadFonts(io);
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    // Asking for the pixels builds the atlas, so all fonts must have been added by now.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &g.fontTexture);
    glBindTexture(GL_TEXTURE_2D, g.fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The GL texture name travels inside ImTextureID as a plain integer; RenderDrawData casts it
    // back before binding.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(g.fontTexture)));

    const GLuint vs = Shader(GL_VERTEX_SHADER, kVertex);
    const GLuint fs = Shader(GL_FRAGMENT_SHADER, kFragment);
    g.program = glCreateProgram();
    glAttachShader(g.program, vs);
    glAttachShader(g.program, fs);
    glLinkProgram(g.program);
    // Still attached, so GL only marks the shaders for deletion and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(g.program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        error = "interface shader did not link";
        return false;
    }
    g.projLoc = glGetUniformLocation(g.program, "uProj");
    g.texLoc = glGetUniformLocation(g.program, "uTex");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // The index buffer binding and the attribute layout below are recorded in the vertex array.
    // Locations 0, 1 and 2 must match those in kVertex.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four packed bytes; normalising maps 255 to 1.0 before they reach the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    // A null window leaves sdlBackend false: events are then ignored and the display size does not
    // come from SDL.
    if (window != nullptr) g.sdlBackend = ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());

    const Impl* fonts = impl_.get();
    ImGuiContext* context = g.context;
    SetTextMeasure([fonts, context](std::string_view text, float size) {
        // Layout code may measure text at any moment, so the callback selects its context itself
        // instead of relying on BeginFrame.
        ImGui::SetCurrentContext(context);
        const ImVec2 s = fonts->FontFor(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
        // FLT_MAX above means no wrapping, so the width is that of the unbroken text. The height
        // is never less than the font size.
        return Vector2{s.x, std::max(s.y, size)};
    });
    return true;
}

// True means the overlay has claimed the event and the game should not act on it. While the
// overlay is inactive, events are not passed to ImGui at all.
bool UiPainter::HandleEvent(const SDL_Event& event, bool overlayActive) {
    Impl& g = *impl_;
    if (g.context == nullptr || !g.sdlBackend || !overlayActive) return false;
    ImGui::SetCurrentContext(g.context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        // ImGui updates its capture flags in NewFrame, so the answer reflects the latest frame
        // begun, not this event.
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void UiPainter::BeginFrame(float unscaledDelta) {
    Impl& g = *impl_;
    ImGui::SetCurrentContext(g.context);
    if (g.sdlBackend) ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui requires a positive time step; for a zero or negative delta the previous value stays
    // in place.
    if (unscaledDelta > 0.0f) io.DeltaTime = unscaledDelta;
    // ImGui's display size starts out negative and NewFrame rejects that, so a run without a
    // window gets a 1 x 1 display unless a size was set.
    if (io.DisplaySize.x <= 0.0f) io.DisplaySize = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
}

// Call between BeginFrame and EndFrame. Commands are painted in list order, so later ones cover
// earlier ones.
void UiPainter::Draw(const UiDrawList& list) {
    Impl& g = *impl_;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const UiDrawCommand& c : list.commands) {
        // Passing true intersects the command's clip with the current one. Each push is matched by
        // the pop at the end of the loop body, so the cases must leave with break, not return or
        // continue.
        dl->PushClipRect(ToIm(c.clipMin), ToIm(c.clipMax), true);
        const ImU32 col = ToImColor(c.color);
        switch (c.kind) {
            case UiDrawKind::Rect: dl->AddRectFilled(ToIm(c.min), ToIm(c.max), col); break;
            case UiDrawKind::TexturedRect: {
                // No image files ship with the game: the few named pictures are drawn, the rest tint.
                const std::string_view name = list.StringOf(c);
                const ImVec2 a = ToIm(c.min);
                const ImVec2 b = ToIm(c.max);
                if (name == "Circle" || name == "Knob" || name == "Joystick") {
                    // The largest circle that fits, centred: a 40 x 20 rectangle gives a radius of
                    // 10.
                    dl->AddCircleFilled({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, std::min(b.x - a.x, b.y - a.y) * 0.5f,
                                        col, 48);
                } else if (name == "Checked" || name == "Unchecked") {
                    // The outline is a tenth of the height but at least 2: a 40-high box gets 4, a
                    // 10-high box gets 2. The tick is half as thick again.
                    const float t = std::max(2.0f, (b.y - a.y) * 0.1f);
                    dl->AddRect(a, b, col, 0.0f, 0, t);
                    if (name == "Checked") {
                        const float w = b.x - a.x;
                        const float h = b.y - a.y;
                        // Fractions of the box, with y growing downwards. In a 40 x 40 box at the
                        // origin the tick runs from (8, 22) down to (16.8, 31.2) and up to (32.8,
                        // 10).
                        const ImVec2 p0{a.x + w * 0.2f, a.y + h * 0.55f};
                        const ImVec2 p1{a.x + w * 0.42f, a.y + h * 0.78f};
                        const ImVec2 p2{a.x + w * 0.82f, a.y + h * 0.25f};
                        dl->AddLine(p0, p1, col, t * 1.5f);
                        dl->AddLine(p1, p2, col, t * 1.5f);
                    }
                } else {
                    dl->AddRectFilled(a, b, col);
                }
                break;
            }
            case UiDrawKind::Text: {
                const std::string_view text = list.StringOf(c);
                if (!text.empty())
                    dl->AddText(g.FontFor(c.fontSize), c.fontSize, ToIm(c.min), col, text.data(), text.data() + text.size());
                break;
            }
            case UiDrawKind::Circle:
                // For circles min holds the centre, not a corner; a thickness of zero or less
                // means filled.
                if (c.thickness > 0.0f) dl->AddCircle(ToIm(c.min), c.radius, col, 48, c.thickness);
                else dl->AddCircleFilled(ToIm(c.min), c.radius, col, 48);
                break;
            case UiDrawKind::TriangleFan:
                // Fewer than three points make no triangle, and a range reaching past the point
                // array is skipped instead of read.
                if (c.pointCount >= 3 && c.firstPoint + c.pointCount <= list.points.size()) {
                    // Exact triangles without edge fringes, so adjacent fans meet without seams.
                    const int tris = static_cast<int>(c.pointCount) - 2;
                    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
                    const Vector2* p = &list.points[c.firstPoint];
                    // PrimVtx writes one vertex and one index, so the reservation must be exactly
                    // three of each per triangle.
                    dl->PrimReserve(tris * 3, tris * 3);
                    // All triangles share the first point: five points give (0,1,2), (0,2,3) and
                    // (0,3,4), which is 9 vertices.
                    for (int i = 1; i <= tris; ++i) {
                        dl->PrimVtx(ToIm(p[0]), uv, col);
                        dl->PrimVtx(ToIm(p[i]), uv, col);
                        dl->PrimVtx(ToIm(p[i + 1]), uv, col);
                    }
                }
                break;
        }
        dl->PopClipRect();
    }
}

void UiPainter::EndFrame(int framebufferWidth, int framebufferHeight) {
    Impl& g = *impl_;
    ImGui::SetCurrentContext(g.context);
    ImGui::Render();
    g.RenderDrawData(ImGui::GetDrawData(), framebufferWidth, framebufferHeight);
}

void UiPainter::Impl::RenderDrawData(ImDrawData* data, int fbWidth, int fbHeight) {
    if (data == nullptr || data->CmdListsCount == 0) return;
    // ImGui works in window units, GL in framebuffer pixels. An 800-wide window with a 1600-pixel
    // framebuffer gives a scale of 2, applied to the clip rectangles below.
    const ImVec2 scale{data->DisplaySize.x > 0 ? static_cast<float>(fbWidth) / data->DisplaySize.x : 1.0f,
                       data->DisplaySize.y > 0 ? static_cast<float>(fbHeight) / data->DisplaySize.y : 1.0f};
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    const float l = data->DisplayPos.x;
    const float r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y;
    const float b = data->DisplayPos.y + data->DisplaySize.y;
    // Column-major orthographic projection with y pointing down. For an 800 x 600 display at the
    // origin, (0, 0) maps to (-1, 1) and (800, 600) to (1, -1).
    const float proj[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                            (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUseProgram(program);
    glUniformMatrix4fv(projLoc, 1, GL_FALSE, proj);
    glUniform1i(texLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Indices count from the start of their own list, so each list replaces both buffers
        // before its commands are drawn.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // User callbacks are not run, so a draw list must not depend on them.
            if (cmd.UserCallback != nullptr) continue;
            const float x0 = (cmd.ClipRect.x - l) * scale.x;
            const float y0 = (cmd.ClipRect.y - t) * scale.y;
            const float x1 = (cmd.ClipRect.z - l) * scale.x;
            const float y1 = (cmd.ClipRect.w - t) * scale.y;
            // Nothing would be visible, and GL rejects a negative scissor size.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom edge: in a 600-high framebuffer a clip
            // from y 100 to 150 starts at 450 and is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbHeight) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // Index type follows ImDrawIdx, the offset is given in bytes, and VtxOffset is added
            // to each index by GL.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    // Depth testing and culling stay off on return, so whatever draws next must enable them if it
    // needs them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace vl
