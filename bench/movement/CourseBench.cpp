// The traversal course run headless with its scripted input, from the start to the route's finish:
// how many simulated seconds one real second buys, and what one frame of the player costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/CourseScene.h"
#include "content/PhysicsLayers.h"
#include "content/PlayerTemplate.h"
#include "flow/LevelFinish.h"
#include "flow/Levelmanager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 2400;

vl::InputScript CourseInput() {
    vl::InputScriptResult loaded =
        vl::InputScript::LoadFile(std::string(VL_BENCH_SOURCE_DIR) + "/src/content/course/course-run.json");
    return loaded.ok() ? std::move(loaded.script) : vl::InputScript{};
}

struct Course {
    Course() {
        vl::Prefs::Open((std::filesystem::temp_directory_path() / "vl-bench-course-prefs.db").string());
        vl::Prefs::DeleteAll();
        vl::Time::SetScale(1.0f);
        vl::Physics::ResetSettings();
        vl::Input::Reset();
        vl::Input::Install(engine);
        vl::content::ApplyPhysicsLayers();
        vl::content::RegisterPlayerTemplate(engine);
        vl::content::RegisterCourseScene(engine);
        loaded = engine.LoadNow(vl::content::kCourseSceneName);
        if (vl::Entity* f = engine.scene().Find("RouteFinish")) finish = f->Get<vl::LevelFinish>();
    }
    ~Course() {
        vl::Input::Reset();
        vl::Prefs::Close();
    }
    [[nodiscard]] bool done() const { return finish != nullptr && finish->playerEntered(); }

    vl::Engine engine;
    bool loaded = false;
    const vl::LevelFinish* finish = nullptr;
};

// One iteration is a whole run, scene build included; the counters give the simulation rate.
void CourseRun(benchmark::State& state) {
    const vl::InputScript script = CourseInput();
    if (script.lastFrame() < 0) {
        state.SkipWithError("course input not found");
        return;
    }
    int frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        auto course = std::make_unique<Course>();
        if (!course->loaded || course->finish == nullptr) {
            state.SkipWithError("course scene did not load");
            return;
        }
        const vl::ScriptedInputSource input(script);
        const auto begin = std::chrono::steady_clock::now();
        int f = 0;
        for (; f < kFrameLimit && !course->done(); ++f) course->engine.Frame(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (!course->done()) {
            state.SkipWithError("the run did not reach the finish");
            return;
        }
        frames += f;
    }
    state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["sim_s_per_real_s"] = frames * static_cast<double>(kFrame) / seconds;
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
}
BENCHMARK(CourseRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One frame of the course scene as the scripted run goes on (restarting the run when it finishes), and
// the same scene with the player switched off: the difference is the player's own cost per frame.
void CourseFrame(benchmark::State& state, bool withPlayer) {
    const vl::InputScript script = CourseInput();
    auto course = std::make_unique<Course>();
    auto input = std::make_unique<vl::ScriptedInputSource>(script);
    if (!course->loaded) {
        state.SkipWithError("course scene did not load");
        return;
    }
    if (!withPlayer)
        if (vl::Entity* player = course->engine.scene().Find("Player")) player->SetActive(false);
    int f = 0;
    for (auto _ : state) {
        course->engine.Frame(kFrame);
        if (withPlayer && (course->done() || ++f >= kFrameLimit)) {
            state.PauseTiming();
            input.reset();
            course.reset();  // one engine at a time: the input layer and the store are shared
            course = std::make_unique<Course>();
            input = std::make_unique<vl::ScriptedInputSource>(script);
            f = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel(withPlayer ? "course frame" : "course frame without the player");
}
BENCHMARK_CAPTURE(CourseFrame, WithPlayer, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CourseFrame, WithoutPlayer, false)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
