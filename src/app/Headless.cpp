#include "app/Headless.h"

#include <string>

#include "app/Trace.h"
#include "content/Content.h"
#include "flow/RunRecorder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/store/Files.h"
#include "platform/ui/UiInput.h"

namespace vl {
namespace {

std::string KnownScenes(const SceneRegistry& registry) {
    std::string list;
    for (const SceneDefinition& d : registry.All()) {
        list += list.empty() ? "" : ", ";
        list += d.name + " (" + std::to_string(d.buildIndex) + ")";
    }
    return list.empty() ? "none" : list;
}

const SceneDefinition* FindScene(const SceneRegistry& registry, const AppOptions& options) {
    if (const auto index = options.sceneIndex()) return registry.Find(*index);
    return registry.Find(options.scene);
}

}  // namespace

HeadlessRun::~HeadlessRun() {
    input_.reset();
    engine_.Quit();
}

bool HeadlessRun::Start(const AppOptions& options, std::string& error) {
    InputScript script;
    if (!options.inputPath.empty()) {
        InputScriptResult loaded = InputScript::LoadFile(options.inputPath);
        if (!loaded.ok()) {
            error = "--input " + loaded.error;
            return false;
        }
        script = std::move(loaded.script);
    }

    Application::SetHeadless(true);
    Application::ClearQuitRequest();
    // Nobody listens to a headless run: sources keep their logical clocks without a sound device.
    AudioDevice::PreferNull(true);
    content::RegisterAll(engine_);

    const SceneDefinition* scene = FindScene(engine_.sceneRegistry(), options);
    if (scene == nullptr) {
        error = std::string(options.sceneIndex() ? "no scene with build index " : "no scene named ") + options.scene +
                "; known scenes: " + KnownScenes(engine_.sceneRegistry());
        return false;
    }
    // Seeded before the build so a scene's own random placement repeats too.
    Random::SetSeed(options.seed.value_or(0));
    if (!engine_.LoadNow(scene->buildIndex)) {
        error = "scene " + options.scene + " could not be loaded";
        return false;
    }
    if (!tracer_.Bind(engine_.scene(), options.traces, error)) return false;

    // A fresh input state per run, so one run's held keys cannot leak into the next; the script's
    // frame 0 is fed in the first frame's input phase.
    Input::Reset();
    Input::Install(engine_);
    // Menus answer the script's pointer and touches as they answer a window's, on a screen of the
    // size asked for (pointer positions are pixels of it).
    UiInput::Install(engine_);
    if (options.windowWidth > 0) Application::SetScreenSize(options.windowWidth, options.windowHeight);
    else Application::SetScreenSize(AppOptions::kDefaultWidth, AppOptions::kDefaultHeight);
    input_.emplace(std::move(script));
    dt_ = options.dt;
    return true;
}

bool HeadlessRun::Frame(std::ostream& out) {
    engine_.Frame(dt_);
    if (!tracer_.empty()) {
        line_.clear();
        tracer_.AppendLine(frame_, line_);
        line_ += '\n';
        out.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }
    ++frame_;
    return !Application::QuitRequested();
}

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
    if (options.quiet) Log::SetEcho(false);
    HeadlessRun run;
    std::string error;
    if (!run.Start(options, error)) {
        err << "vaultline: " << error << '\n';
        return 2;
    }
    while (run.framesRun() < options.frames && run.Frame(out)) {
    }
    if (!options.saveReplayPath.empty()) {
        const RunRecorder* recorder = run.engine().scene().FindComponent<RunRecorder>();
        if (recorder == nullptr || !Files::WriteAtomic(options.saveReplayPath, recorder->ScriptText())) {
            err << "vaultline: --save-replay " << Log::Quote(options.saveReplayPath, 200)
                << (recorder == nullptr ? ": this scene records no run" : ": cannot be written") << '\n';
            return 1;
        }
    }
    run.engine().Quit();
    out.flush();
    if (!out) {
        err << "vaultline: the trace could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace vl
