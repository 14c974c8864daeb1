// A run without a window: a fixed frame time at full speed, scripted input, one trace line per frame.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "app/Trace.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInputSource.h"

namespace vl {

// One headless run driven frame by frame, so that checks can look between frames (allocations,
// state) while the run is exactly the one the command line starts.
class HeadlessRun {
public:
    HeadlessRun() = default;
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Reads the input script, builds the scene and binds the traces; false with the one-line reason
    // when nothing can be run.
    bool Start(const AppOptions& options, std::string& error);
    // Runs the next frame and writes its trace line to `out`; false once the game asked to quit.
    bool Frame(std::ostream& out);
    [[nodiscard]] int framesRun() const { return frame_; }
    [[nodiscard]] Engine& engine() { return engine_; }

private:
    Engine engine_;
    Tracer tracer_;
    std::optional<ScriptedInputSource> input_;
    std::string line_;
    float dt_ = 0.0f;
    int frame_ = 0;
};

// The trace goes to `out`, the one-line reason for a refused run to `err`; engine log lines go to
// stderr. Returns 0, 1 when the trace could not be written, or 2 when nothing was run.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vl
