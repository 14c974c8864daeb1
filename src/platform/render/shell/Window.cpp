/*
 * Opens an SDL window with an OpenGL 3.3 core context and wraps SDL's calls for events, sizes,
 * swapping and sync. Opening brings up the video subsystems, then the window, the context and the
 * version check. A failure once the Window object exists returns early and leaves its destructor
 * to undo what was made so far. The count of open windows is shared, so that closing the last one
 * shuts the subsystems down.
 */
#include "platform/render/shell/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace vl {
namespace {

// Raised only after SDL_CreateWindow succeeds and lowered only for a non-null window_, so a failed
// Open leaves it balanced.
int g_openWindows = 0;

bool InitVideo(std::string& error) {
    // Each touch and each mouse event reaches the input layer once, as what it is.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // With video already up, a further window takes no new reference on the subsystems, so the one
    // quit after the last window matches the one init.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    // With neither X nor Wayland announced, offscreen is picked up front, unless SDL_VIDEODRIVER
    // already names a driver.
    if (noDisplay && std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) return true;
    // Copied now because the second attempt replaces SDL's error text, and the message reports
    // both.
    const std::string first = SDL_GetError();
    // A display that will not open (a stale DISPLAY) still leaves the offscreen driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) return true;
    error = "no video driver: " + first + "; offscreen: " + SDL_GetError();
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (!InitVideo(error)) return nullptr;
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    std::unique_ptr<Window> w(new Window());
    w->driver_ = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (w->window_ == nullptr) {
        error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    ++g_openWindows;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Needs the context made current above. The version is major times ten plus minor: 33 passes,
    // while 21 is refused and reported as "2.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    w->SetVsync(options.vsync);
    if (options.fullscreen) w->SetFullscreen(true);
    Log::Info(std::string("RENDER: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", video driver " + w->driver_);
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for, and the subsystems only after both.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        if (--g_openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
}

bool Window::PollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

void Window::Swap() { SDL_GL_SwapWindow(window_); }

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    return w > 0 ? w : width();
}

int Window::drawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return h > 0 ? h : height();
}

void Window::SetSize(int width, int height) {
    if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

void Window::SetFullscreen(bool fullscreen) {
    // On refusal fullscreen_ keeps its old value, so ToggleFullscreen asks for the same change
    // next time.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn(std::string("RENDER: full screen switch refused: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

void Window::SetVsync(bool vsync) {
    // Adaptive sync first, then plain; a driver without either still runs, paced by the loop.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync) SDL_GL_SetSwapInterval(0);
    vsync_ = vsync;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace vl
