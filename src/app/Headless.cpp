#include "app/Headless.h"

#include <string>

#include "app/Trace.h"
#include "content/Content.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputSource.h"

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

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
    auto refuse = [&](const std::string& message) {
        err << "vaultline: " << message << '\n';
        return 2;
    };
    if (options.quiet) Log::SetEcho(false);

    InputScript script;
    if (!options.inputPath.empty()) {
        InputScriptResult loaded = InputScript::LoadFile(options.inputPath);
        if (!loaded.ok()) return refuse("--input " + loaded.error);
        script = std::move(loaded.script);
    }

    Engine engine;
    Application::SetHeadless(true);
    Application::ClearQuitRequest();
    content::RegisterAll(engine);

    const SceneDefinition* scene = FindScene(engine.sceneRegistry(), options);
    if (scene == nullptr) {
        return refuse(std::string(options.sceneIndex() ? "no scene with build index " : "no scene named ") +
                      options.scene + "; known scenes: " + KnownScenes(engine.sceneRegistry()));
    }
    // Seeded before the build so a scene's own random placement repeats too.
    Random::SetSeed(options.seed.value_or(0));
    if (!engine.LoadNow(scene->buildIndex)) return refuse("scene " + options.scene + " could not be loaded");

    Tracer tracer;
    std::string error;
    if (!tracer.Bind(engine.scene(), options.traces, error)) return refuse(error);

    // A fresh input state per run, so one run's held keys cannot leak into the next; the script's
    // frame 0 is fed in the first frame's input phase.
    Input::Reset();
    Input::Install(engine);
    const ScriptedInputSource input(std::move(script));

    std::string line;
    for (int frame = 0; frame < options.frames; ++frame) {
        engine.Frame(options.dt);
        if (!tracer.empty()) {
            line.clear();
            tracer.AppendLine(frame, line);
            line += '\n';
            out << line;
        }
        if (Application::QuitRequested()) break;
    }
    engine.Quit();
    out.flush();
    if (!out) {
        err << "vaultline: the trace could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace vl
