// The offscreen video driver the window tests run on, and why it cannot run here if it cannot.
#pragma once

#include <stdlib.h>

#include <string>

#include "platform/render/shell/Window.h"

namespace vl::test {

// Empty when an OpenGL 3.3 window opens on the offscreen driver; otherwise the reason to skip.
inline std::string OffscreenWindowProblem() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (Window::Open(WindowOptions{.hidden = true, .vsync = false}, error)) return {};
    return "no OpenGL 3.3 context on the offscreen driver: " + error;
}

}  // namespace vl::test
