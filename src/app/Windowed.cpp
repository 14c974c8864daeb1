#include "app/Windowed.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "content/Content.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/GameWindow.h"

namespace vl {
namespace {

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

int Fail(const std::string& message) {
    std::fprintf(stderr, "vaultline: %s\n", message.c_str());
    return 2;
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    if (options.quiet) Log::SetEcho(false);
    const bool screenshot = !options.screenshotPath.empty();
    if (screenshot && options.frames < 0) return Fail("--screenshot needs --frames N: the frame to capture");

    Engine engine;
    Application::ClearQuitRequest();
    content::RegisterAll(engine);
    const SceneDefinition* scene = ChooseScene(engine.sceneRegistry(), options);
    if (scene == nullptr) return Fail(options.scene.empty() ? "no scene is registered" : "no scene " + options.scene);

    WindowOptions windowOptions;
    windowOptions.hidden = screenshot;
    windowOptions.vsync = !screenshot;
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open(engine, windowOptions, error);
    if (!window) return Fail("cannot open a window: " + error);
    if (!engine.LoadNow(scene->buildIndex)) return Fail("scene " + scene->name + " could not be loaded");

    int status = 0;
    if (screenshot) {
        // Frame N is the N-th game frame (counting from 0), drawn and captured before any present.
        for (int frame = 0; frame <= options.frames; ++frame) {
            if (!window->PumpEvents()) break;
            window->RunGameFrame();
        }
        window->Draw();
        if (!window->SaveScreenshot(options.screenshotPath, error)) status = Fail(error);
        else std::printf("vaultline: frame %d written to %s\n", options.frames, options.screenshotPath.c_str());
    } else {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        int framesRun = 0;
        while (options.frames < 0 || framesRun < options.frames) {
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
            const int ran = window->Step(elapsed);
            if (ran < 0) break;
            framesRun += ran;
            // Without a vsync wait, sleep to the next frame rather than spin.
            if (ran == 0) {
                const double wait = window->pacer().TimeUntilNextFrame();
                if (wait > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(wait * 0.9));
            }
        }
    }
    engine.Quit();
    return status;
}

}  // namespace vl
