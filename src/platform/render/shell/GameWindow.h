// The game as a player sees it: window, renderer, interface, developer overlay and input wiring
// for one engine, stepped by the frame pacer.
//
// Desktop keys beyond the input layer's own mapping: F1 toggles the inspector, F11 full screen,
// Escape frees a locked cursor, and the left mouse button fires (key 103) while the cursor is locked.
// The on-screen touch controls hide when a key or a pad is used and show again on a touch; the
// mouse can work them, so it changes nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/shell/FramePacer.h"
#include "platform/render/shell/GlRenderer.h"
#include "platform/render/shell/Inspector.h"
#include "platform/render/shell/Window.h"
#include "platform/ui/UiDrawList.h"

union SDL_Event;

namespace vl {

class Engine;
class SdlInputSource;
class UiPainter;

class GameWindow {
public:
    // Opens the window and installs the input layer's and the interface's frame hooks on `engine`
    // (so call it once per engine). Null with the reason when no OpenGL window can be had.
    [[nodiscard]] static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowOptions& options,
                                                          std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Drains the window's events into the input layer; false once the window was asked to close.
    bool PumpEvents();
    // Handles one event as PumpEvents does (tests inject events this way).
    void HandleEvent(const SDL_Event& event);
    // One display refresh: events, the game frames due after `elapsedSeconds` of real time, then a
    // drawn and presented frame when any ran and the frame cap allows one. Vsync and the cap follow
    // Application's settings. Returns the game frames run, -1 on quit.
    int Step(double elapsedSeconds);
    // Runs one game frame of the pacer's frame time (or the held one).
    void RunGameFrame();
    // Every game frame from here on is `seconds` long and paced at that rate, whatever the settings'
    // frame rate (a replay repeats only on its own frame time); 0 or less lets go.
    void HoldFrameTime(float seconds) { heldFrameTime_ = seconds > 0.0f ? seconds : 0.0f; }
    // Draws the current scene, interface and overlay into the window's back buffer.
    void Draw();
    void Present();
    // The back buffer as drawn by the last Draw, top row first.
    void ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    bool SaveScreenshot(const std::string& path, std::string& error) const;

    [[nodiscard]] Window& window() { return *window_; }
    [[nodiscard]] GlRenderer& renderer() { return renderer_; }
    [[nodiscard]] Inspector& inspector() { return inspector_; }
    [[nodiscard]] FramePacer& pacer() { return pacer_; }
    [[nodiscard]] const UiDrawList& uiDrawList() const { return ui_; }
    // The size the 3D image is drawn at this frame.
    [[nodiscard]] RenderResolution::Size renderSize() const;

    // Keeps the on-screen controls shown whatever device is in use (a player setting).
    // Application-wide, off by default.
    static void SetTouchControlsForced(bool forced);
    [[nodiscard]] static bool TouchControlsForced();

private:
    explicit GameWindow(Engine& engine);
    void FollowResolutionRequests();
    void ReportScreenSize();
    static void FollowDevice(const SDL_Event& event);

    Engine* engine_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlInputSource> input_;
    std::unique_ptr<UiPainter> painter_;
    GlRenderer renderer_;
    Inspector inspector_;
    FramePacer pacer_;
    float heldFrameTime_ = 0.0f;
    PresentLimiter limiter_;
    UiDrawList ui_;
    unsigned resolutionRequests_ = 0;
    bool quit_ = false;
    bool fireFromMouse_ = false;
    std::chrono::steady_clock::time_point physicsStart_{};
    float physicsMs_ = 0.0f;
    float lastFrameMs_ = 0.0f;
};

}  // namespace vl
