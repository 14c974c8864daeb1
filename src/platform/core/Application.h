// Application-wide settings and requests that the window layer carries out: frame-rate target,
// quitting, opening web addresses, screen size and resolution.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vl {

class Application {
public:
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);  // <= 0 means the default of 60
    // Pictures drawn per second at most (0: as many as game frames run); the game's own frames stay
    // at the target rate whatever the cap, so a cap never changes what the game does.
    [[nodiscard]] static int FrameCap();
    static void SetFrameCap(int framesPerSecond);  // negative reads as 0
    // Whether presenting waits for the display's refresh.
    [[nodiscard]] static bool Vsync();
    static void SetVsync(bool vsync);
    static void Quit();
    [[nodiscard]] static bool QuitRequested();
    static void ClearQuitRequest();

    // Opens a web address in the system browser; only http(s) addresses are passed on.
    static bool OpenURL(std::string_view url);
    static void SetURLOpener(std::function<bool(const std::string&)> opener);

    [[nodiscard]] static int ScreenWidth();
    [[nodiscard]] static int ScreenHeight();
    static void SetScreenSize(int width, int height);  // the window layer reports its size
    // Asks the window layer for a resolution; the request is kept for it to read.
    static void SetResolution(int width, int height, bool fullscreen);
    [[nodiscard]] static bool Fullscreen();
    // Counts SetResolution calls, so the window layer sees a request even when it repeats a size.
    [[nodiscard]] static unsigned ResolutionRequests();
    [[nodiscard]] static bool IsHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace vl
