/*
 * Keeps process-wide settings in one shared state object that the static accessors read and write.
 * Quit and SetResolution carry nothing out themselves: they leave a flag, a size and a counter for
 * other code to poll. OpenURL is the exception, as it acts at once through the installed opener.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"

namespace vl {
namespace {

constexpr int kDefaultFrameRate = 60;
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

struct AppState {
    int targetFrameRate = kDefaultFrameRate;
    int frameCap = 0;
    bool vsync = true;
    bool quitRequested = false;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool fullscreen = false;
    unsigned resolutionRequests = 0;
    bool headless = true;
    std::function<bool(const std::string&)> urlOpener;
};

// Built on the first call, so it is ready even when another file's static initialiser asks for a
// setting. The accessors take no lock.
AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

int Application::TargetFrameRate() { return State().targetFrameRate; }
// Zero or a negative rate falls back to 60, whereas SetFrameCap below turns the same input into 0,
// meaning no cap.
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps > 0 ? fps : kDefaultFrameRate; }
int Application::FrameCap() { return State().frameCap; }
void Application::SetFrameCap(int fps) { State().frameCap = fps > 0 ? fps : 0; }
bool Application::Vsync() { return State().vsync; }
void Application::SetVsync(bool vsync) { State().vsync = vsync; }
void Application::Quit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

bool Application::OpenURL(std::string_view url) {
    const std::string address(url);
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        Log::Warn("Application: refused to open '" + address + "': only http(s) addresses are opened");
        return false;
    }
    // Without an opener the address is only logged, yet the result is true.
    if (!State().urlOpener) {
        Log::Info("Application: open " + address);
        return true;
    }
    return State().urlOpener(address);
}

void Application::SetURLOpener(std::function<bool(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

int Application::ScreenWidth() { return State().width; }
int Application::ScreenHeight() { return State().height; }

void Application::SetScreenSize(int width, int height) {
    // One bad dimension rejects both: 0 by 720 leaves the old width and height.
    if (width <= 0 || height <= 0) return;
    State().width = width;
    State().height = height;
}

void Application::SetResolution(int width, int height, bool fullscreen) {
    SetScreenSize(width, height);
    State().fullscreen = fullscreen;
    ++State().resolutionRequests;
}

unsigned Application::ResolutionRequests() { return State().resolutionRequests; }

bool Application::Fullscreen() { return State().fullscreen; }
bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

}  // namespace vl
