// Replays an InputScript into the input layer, frame by frame, for headless runs and tests.
#pragma once

#include "platform/input/InputScript.h"

namespace vl {

class ScriptedInputSource {
public:
    // Hooks into Input's poll: at each Input-phase update the events of the next frame are fed,
    // the first update after construction being frame 0.
    explicit ScriptedInputSource(InputScript script);
    ~ScriptedInputSource();
    ScriptedInputSource(const ScriptedInputSource&) = delete;
    ScriptedInputSource& operator=(const ScriptedInputSource&) = delete;

    // Feeds the events of one frame now (the poll hook does this by itself).
    void Feed(int frame) const;
    [[nodiscard]] int nextFrame() const { return nextFrame_; }
    [[nodiscard]] bool finished() const { return nextFrame_ > script_.lastFrame(); }
    [[nodiscard]] const InputScript& script() const { return script_; }

private:
    InputScript script_;
    int nextFrame_ = 0;
    int hook_ = -1;
};

}  // namespace vl
