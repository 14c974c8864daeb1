#include "app/Windowed.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "content/Content.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/shell/GameWindow.h"

namespace vl {
namespace {

constexpr int kFramesBeforeFillingSounds = 2;  // the first frames show as soon as they can

const SceneDefinition* ChooseScene(const SceneRegistry& registry, const AppOptions& options) {
    if (!options.scene.empty()) {
        if (const auto index = options.sceneIndex()) return registry.Find(*index);
        return registry.Find(options.scene);
    }
    // The main menu is build index 0; until it exists the lowest-indexed scene stands in.
    if (const SceneDefinition* menu = registry.Find(0)) return menu;
    const SceneDefinition* first = nullptr;
    for (const SceneDefinition& d : registry.All())
        if (first == nullptr || d.buildIndex < first->buildIndex) first = &d;
    return first;
}

int Fail(const std::string& message, int status = 2) {
    std::fprintf(stderr, "vaultline: %s\n", message.c_str());
    return status;
}

// Counts the run's game frames and, at the end of each one (after any scene load), tells the
// observer about a freshly built scene and saves the shots that are due.
class FrameWatch {
public:
    FrameWatch(Engine& engine, const AppOptions& options, const WindowedObserver& observer)
        : engine_(&engine), options_(&options), observer_(&observer) {
        // A scene reloading itself counts as a new start too.
        engine.AddPhaseHook(EnginePhase::SceneLoaded, [this] { built_ = true; });
        engine.AddPhaseHook(EnginePhase::Render, [this] { EndOfFrame(); });
    }

    void Attach(GameWindow& window) { window_ = &window; }
    // The first scene, loaded before any frame.
    void Started() { Report(0); }
    [[nodiscard]] bool failed() const { return !error_.empty(); }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    void Report(int frame) {
        if (!built_) return;
        built_ = false;
        if (observer_->sceneStarted) observer_->sceneStarted(engine_->scene(), frame);
    }

    void EndOfFrame() {
        const int frame = frame_++;
        Report(frame + 1);
        if (observer_->frameEnded) observer_->frameEnded(engine_->scene(), frame);
        if (options_->shotEvery <= 0 || window_ == nullptr || failed() || frame % options_->shotEvery != 0) return;
        if (shots_ >= AppOptions::kMaxShots) {
            if (shots_ == AppOptions::kMaxShots) {
                Log::Info("vaultline: --shots stops after " + std::to_string(AppOptions::kMaxShots) + " images");
                ++shots_;
            }
            return;
        }
        char number[16];
        std::snprintf(number, sizeof(number), "%05d", frame);
        const std::string path = options_->shotsPrefix + "-" + number + ".png";
        window_->Draw();
        std::string error;
        if (!window_->SaveScreenshot(path, error)) error_ = error;
        ++shots_;
    }

    Engine* engine_;
    const AppOptions* options_;
    const WindowedObserver* observer_;
    GameWindow* window_ = nullptr;
    bool built_ = false;
    int frame_ = 0;
    int shots_ = 0;
    std::string error_;
};

}  // namespace

int RunWindowed(const AppOptions& options, const WindowedObserver& observer) {
    if (options.quiet) Log::SetEcho(false);
    const bool screenshot = !options.screenshotPath.empty();
    if (screenshot && options.frames < 0) return Fail("--screenshot needs --frames N: the frame to capture");

    InputScript script;
    if (!options.inputPath.empty()) {
        InputScriptResult loaded = InputScript::LoadFile(options.inputPath);
        if (!loaded.ok()) return Fail("--input " + loaded.error);
        script = std::move(loaded.script);
    }

    Engine engine;
    Application::ClearQuitRequest();
    content::RegisterAll(engine);
    FrameWatch watch(engine, options, observer);
    const SceneDefinition* scene = ChooseScene(engine.sceneRegistry(), options);
    if (scene == nullptr) return Fail(options.scene.empty() ? "no scene is registered" : "no scene " + options.scene);

    WindowOptions windowOptions;
    windowOptions.hidden = screenshot;
    if (options.windowWidth > 0) {
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
    }
    windowOptions.vsync = !screenshot;
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open(engine, windowOptions, error);
    if (!window) return Fail("cannot open a window: " + error);
    watch.Attach(*window);
    // A saved run repeats only on the frame time it was made with, whatever the settings ask for.
    if (!options.replayPath.empty()) window->HoldFrameTime(options.dt);
    // Seeded before the build, as a headless run is, so a replayed run starts from the same draws.
    if (options.seed) Random::SetSeed(*options.seed);
    if (!engine.LoadNow(scene->buildIndex)) return Fail("scene " + scene->name + " could not be loaded");
    watch.Started();

    // Fed after the devices each frame, the script's frame 0 being the run's first frame; a key the
    // script holds stays held even if the real key is let go.
    const ScriptedInputSource scripted(std::move(script));

    int status = 0;
    if (screenshot) {
        // Frame N is the N-th game frame (counting from 0), drawn and captured before any present.
        int frame = 0;
        for (; frame <= options.frames && !watch.failed(); ++frame) {
            if (!window->PumpEvents() || Application::QuitRequested()) break;
            window->RunGameFrame();
        }
        if (frame <= options.frames) {
            if (!watch.failed())
                status = Fail("the game ended before frame " + std::to_string(options.frames) + "; no screenshot", 1);
        } else {
            window->Draw();
            if (!window->SaveScreenshot(options.screenshotPath, error)) status = Fail(error, 1);
            else std::printf("vaultline: frame %d written to %s\n", options.frames, options.screenshotPath.c_str());
        }
    } else {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        int framesRun = 0;
        while ((options.frames < 0 || framesRun < options.frames) && !watch.failed()) {
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
            const int ran = window->Step(elapsed);
            if (ran < 0) break;
            framesRun += ran;
            // Sounds are synthesized when first heard; once the first frames are up, the rest are
            // made one per frame (mostly while the menu shows) so play seldom waits for one.
            if (ran > 0 && framesRun > kFramesBeforeFillingSounds) AudioClip::MakeNextPending();
            // Without a vsync wait, sleep to the next frame rather than spin.
            if (ran == 0) {
                const double wait = window->pacer().TimeUntilNextFrame();
                if (wait > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(wait * 0.9));
            }
        }
    }
    if (watch.failed()) status = Fail("--shots: " + watch.error(), 1);
    engine.Quit();
    return status;
}

}  // namespace vl
