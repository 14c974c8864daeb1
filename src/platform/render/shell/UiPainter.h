// Draws the interface's draw list and the developer overlay through Dear ImGui with its own small
// OpenGL backend, and gives the interface layer the font's real text measure.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace vl {

struct UiDrawList;

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Needs the window's current OpenGL context. Installs the text measure for the ui layer.
    bool Init(SDL_Window* window, std::string& error);

    // Passes an event to the overlay; true when the overlay wants the pointer or keyboard for it
    // (only while `overlayActive`), so the game should not see it.
    bool HandleEvent(const SDL_Event& event, bool overlayActive);

    void BeginFrame(float unscaledDelta);
    void Draw(const UiDrawList& list);
    // Renders everything drawn since BeginFrame into the bound framebuffer.
    void EndFrame(int framebufferWidth, int framebufferHeight);

    // Font size of the interface atlas, pixels; text is scaled from it.
    static constexpr float kAtlasFontSize = 32.0f;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vl
