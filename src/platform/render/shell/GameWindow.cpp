/*
 * Runs one engine inside a desktop window. Step is the heart of it: it handles waiting events,
 * asks the pacer how many game frames are due, runs them, and then draws and swaps at most once if
 * the limiter agrees. Events pass through a chain in HandleEvent, where window keys and the
 * interface get their turn before the input source. Screen size and resolution requests travel
 * through Application's shared settings, which are read again before each game frame and each
 * picture.
 */
#include "platform/render/shell/GameWindow.h"

#include <SDL.h>

#include <cmath>

#include "platform/audio/Mixer.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/Camera.h"
#include "platform/render/shell/HeapTuning.h"
#include "platform/render/shell/Screenshot.h"
#include "platform/render/shell/UiPainter.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/UiInput.h"

namespace vl {
namespace {
bool g_touchControlsForced = false;
}  // namespace

void GameWindow::SetTouchControlsForced(bool forced) {
    g_touchControlsForced = forced;
    // Forcing shows the controls at once; letting go hides nothing by itself, and the next key or
    // pad event does that through FollowDevice.
    if (forced) OnScreenControls::SetVisible(true);
}

bool GameWindow::TouchControlsForced() { return g_touchControlsForced; }

void GameWindow::FollowDevice(const SDL_Event& event) {
    switch (SdlInputSource::DeviceOf(event)) {
        case InputDevice::Touch: OnScreenControls::SetVisible(true); break;
        case InputDevice::Keyboard:
        case InputDevice::Gamepad: OnScreenControls::SetVisible(g_touchControlsForced); break;
        case InputDevice::Mouse:
        case InputDevice::None: break;
    }
}

GameWindow::GameWindow(Engine& engine) : engine_(&engine) {}

// Members go in reverse order, so the renderer and painter free their GL objects before the
// window takes the context with it.
GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowOptions& options, std::string& error) {
    KeepHeapAcrossFrames();
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window) return nullptr;
    std::unique_ptr<GameWindow> gw(new GameWindow(engine));
    // The window comes before the renderer because Init creates GL objects, which needs a current
    // context.
    gw->window_ = std::move(window);
    if (!gw->renderer_.Init(error)) return nullptr;
    gw->painter_ = std::make_unique<UiPainter>();
    if (!gw->painter_->Init(gw->window_->sdlWindow(), error)) return nullptr;
    gw->input_ = std::make_unique<SdlInputSource>();
    // Starting from the present count means that requests made before the window opened are not
    // taken for new ones.
    gw->resolutionRequests_ = Application::ResolutionRequests();
    Application::SetHeadless(false);
    gw->ReportScreenSize();

    Input::Install(engine);
    UiInput::Install(engine);
    // The hooks hold this plain pointer, so the GameWindow has to outlive the engine's last frame.
    GameWindow* self = gw.get();
    // Physics time is the span between this hook and the one on the Input phase, so it covers
    // whatever the engine runs between the two.
    engine.AddPhaseHook(EnginePhase::BeforePhysics, [self] { self->physicsStart_ = std::chrono::steady_clock::now(); });
    engine.AddPhaseHook(EnginePhase::Input, [self] {
        self->physicsMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - self->physicsStart_).count();
    });
    return gw;
}

void GameWindow::ReportScreenSize() { Application::SetScreenSize(window_->width(), window_->height()); }

RenderResolution::Size GameWindow::renderSize() const {
    return RenderResolution::Resolve(window_->drawableWidth(), window_->drawableHeight());
}

// The game asks for a resolution through Application; here it becomes the 3D image's size while
// the interface and pointer stay in window pixels. The request's full-screen flag is a phone's habit
// (the game always asks for it): on a desktop the player chooses with F11, and switching on every
// request would throw a window manager-less display (Xvfb) out of step with the window's real size.
void GameWindow::FollowResolutionRequests() {
    if (Application::ResolutionRequests() != resolutionRequests_) {
        resolutionRequests_ = Application::ResolutionRequests();
        // This has to read Application's size before ReportScreenSize below replaces it with the
        // window's own.
        RenderResolution::SetSize(Application::ScreenWidth(), Application::ScreenHeight());
    }
    ReportScreenSize();
}

void GameWindow::HandleEvent(const SDL_Event& event) {
    FollowDevice(event);
    if (event.type == SDL_QUIT) {
        quit_ = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Mixer::SetFocused(true);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Mixer::SetFocused(false);
        // Keys released while another window has focus would otherwise stay held; the input
        // source forgets what its held keys emitted.
        input_->Handle(event, window_->width(), window_->height());
        return;
    }
    // Ignoring repeats makes a held F1 or F11 toggle once rather than flicker.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        if (event.key.keysym.sym == SDLK_F1) {
            inspector_.Toggle();
            return;
        }
        if (event.key.keysym.sym == SDLK_F11) {
            window_->ToggleFullscreen();
            return;
        }
        // Escape does not return here: the painter and the input source still get the key.
        if (event.key.keysym.sym == SDLK_ESCAPE) Input::SetCursorLocked(false);
    }
    if (painter_->HandleEvent(event, inspector_.visible())) return;
    // With the cursor locked the mouse aims, so its left button is the fire key.
    if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && event.button.button == SDL_BUTTON_LEFT &&
        event.button.which != SDL_TOUCH_MOUSEID) {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // The flag remembers that the press went out as the fire key. If Escape unlocks the cursor
        // while the button is down, the release still lifts that key instead of leaving it held. A
        // press with the cursor free leaves the flag unset and goes on to the input source as an
        // ordinary click.
        if (down && Input::CursorLocked()) fireFromMouse_ = true;
        if (fireFromMouse_) {
            Input::FeedKey(KeyCode::kG, down, InputFeed::Device);
            if (!down) fireFromMouse_ = false;
            return;
        }
    }
    input_->Handle(event, window_->width(), window_->height());
}

bool GameWindow::PumpEvents() {
    SDL_Event event;
    while (window_->PollEvent(event)) HandleEvent(event);
    return !quit_;
}

void GameWindow::RunGameFrame() {
    const auto start = std::chrono::steady_clock::now();
    // Cleared first so that a frame in which the hooks do not run reports no physics time instead
    // of the previous frame's.
    physicsMs_ = 0.0f;
    FollowResolutionRequests();
    engine_->Frame(heldFrameTime_ > 0.0f ? heldFrameTime_ : pacer_.FrameTime());
    input_->ApplyCursorLock();
    if (Scene* scene = Scene::CurrentOrNull()) input_->ApplyTextInput(scene->System<UiInput>().IsEditingText());
    lastFrameMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int GameWindow::Step(double elapsedSeconds) {
    if (!PumpEvents() || Application::QuitRequested()) return -1;
    // A held time is turned into the nearest whole rate, so 0.0333 s gives 30 frames per second.
    pacer_.SetTarget(heldFrameTime_ > 0.0f ? static_cast<int>(std::lround(1.0f / heldFrameTime_))
                                           : Application::TargetFrameRate());
    limiter_.SetCap(Application::FrameCap());
    if (Application::Vsync() != window_->vsync()) window_->SetVsync(Application::Vsync());
    const int frames = pacer_.Advance(elapsedSeconds);
    for (int i = 0; i < frames; ++i) RunGameFrame();
    // The limiter is told the elapsed time even when no game frame ran, since it adds up the time
    // between pictures. Several catch-up frames still share one picture.
    if (limiter_.Advance(elapsedSeconds, frames > 0)) {
        const auto start = std::chrono::steady_clock::now();
        Draw();
        Present();
        // The recorded time is that of the last game frame plus drawing and the swap, so earlier
        // catch-up frames in the same step are left out.
        inspector_.RecordFrame(lastFrameMs_ + std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count(),
                               physicsMs_);
    }
    return frames;
}

void GameWindow::Draw() {
    // Repeated here so that a resolution the game requested during its frame already applies to
    // this picture.
    FollowResolutionRequests();
    Scene& scene = engine_->scene();
    const int fbw = window_->drawableWidth();
    const int fbh = window_->drawableHeight();
    renderer_.Render(scene, Camera::Main(scene), fbw, fbh, renderSize());
    ui_.Clear();
    BuildUiDrawList(scene, ui_);
    painter_->BeginFrame(pacer_.FrameTime());
    painter_->Draw(ui_);
    inspector_.Draw(scene);
    painter_->EndFrame(fbw, fbh);
}

void GameWindow::Present() { window_->Swap(); }

void GameWindow::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    // Pixels are counted in drawable size, which can exceed the window size on a high-density
    // display.
    width = window_->drawableWidth();
    height = window_->drawableHeight();
    renderer_.ReadPixels(width, height, rgba);
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) const {
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    ReadPixels(rgba, w, h);
    return WritePng(path, w, h, rgba, error);
}

}  // namespace vl
