// The game window: an SDL window with an OpenGL 3.3 core context. Without a display it opens on
// SDL's offscreen (EGL) driver, so screenshots work on machines with neither a GPU nor X.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace vl {

struct WindowOptions {
    std::string title = "Vaultline";
    int width = 1280;   // logical pixels
    int height = 720;
    bool hidden = false;      // tests and screenshots need no visible window
    bool vsync = true;
    bool fullscreen = false;  // desktop-sized borderless
};

class Window {
public:
    // Null, with the reason in `error`, when no video driver gives an OpenGL 3.3 context.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] bool PollEvent(SDL_Event& event);
    void Swap();

    // Logical size (pointer coordinates) and drawable size (framebuffer pixels; larger on high-DPI).
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] int drawableWidth() const;
    [[nodiscard]] int drawableHeight() const;
    void SetSize(int width, int height);

    [[nodiscard]] bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    void SetVsync(bool vsync);
    [[nodiscard]] bool vsync() const { return vsync_; }
    // Display refresh rate in Hz; 0 when unknown.
    [[nodiscard]] int refreshRate() const;
    [[nodiscard]] const std::string& videoDriver() const { return driver_; }

    [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool vsync_ = true;
    std::string driver_;
};

}  // namespace vl
