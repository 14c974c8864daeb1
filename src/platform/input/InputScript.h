// Timed input events read from a JSON file and replayed frame-exactly by headless runs.
//
//   {"events": [
//     {"frame": 0,  "axis": "Horizontal", "value": 1.0},       raw axis value, held until changed
//     {"frame": 10, "key": 32, "down": true},                   key code 0..511, held until "down": false
//     {"frame": 5,  "button": "Fire1", "down": true},           named button, held until "down": false
//     {"frame": 20, "pointer": [640, 360], "down": true},       window pixels, origin bottom left;
//                                                               "down" (primary button) optional
//     {"frame": 25, "wheel": -2},                            wheel notches this frame, positive up
//     {"frame": 26, "text": "My level"},                     typed into the focused text field
//     {"frame": 30, "touch": 1, "position": [100, 600], "phase": "began"}
//   ]}                                                          phase: began|moved|stationary|ended|cancelled
//
// "frame" is the 0-based index of the run's frame the event applies in. Events may be listed in any
// order; they are kept sorted by frame, in file order within a frame. Unknown members are refused
// so that a misspelt one cannot silently do nothing. Files over 4 MiB or nested deeper than 8 levels
// are refused before they are parsed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/store/JsonFile.h"

namespace vl {

struct InputEvent {
    enum class Kind { Axis, Key, Button, Pointer, Touch, Wheel, Text };
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };

    int frame = 0;
    Kind kind = Kind::Axis;
    std::string name;          // axis or button name, typed text
    float value = 0.0f;        // axis value, wheel notches
    int key = 0;               // key code
    bool down = false;         // key, button, pointer primary button
    bool hasDown = false;      // pointer events may leave the button as it is
    Vector2 position;          // pointer or touch, window pixels, origin bottom left
    int touchId = 0;
    Phase phase = Phase::Began;
};

// A saved run: what to start so that the script's events replay it.
struct ReplayInfo {
    std::string version;  // the build that saved it; another build may not repeat it
    std::string scene;    // scene name
    std::string level;    // level file, for a scene that plays one; may be empty
    std::uint64_t seed = 0;
};

struct InputScriptResult;

class InputScript {
public:
    static constexpr int kMaxKeyCode = 511;
    // A script of a long run is tens of kilobytes and three levels deep.
    static constexpr JsonLimits kLimits{.maxBytes = std::size_t{4} << 20, .maxDepth = 8};

    // Never throws; a problem is reported with its line and column (JSON syntax) or event index.
    [[nodiscard]] static InputScriptResult Parse(std::string_view text);
    // As Parse, with the file's path leading any error message.
    [[nodiscard]] static InputScriptResult LoadFile(const std::string& path);

    // The events of one frame, in file order; empty for frames without events.
    [[nodiscard]] std::span<const InputEvent> EventsAt(int frame) const;
    [[nodiscard]] const std::vector<InputEvent>& events() const { return events_; }
    [[nodiscard]] bool empty() const { return events_.empty(); }
    // The last frame with an event; -1 when there is none.
    [[nodiscard]] int lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
    // Set for a saved run ("replay": {"version", "scene", "level", "seed"} beside "events").
    [[nodiscard]] const std::optional<ReplayInfo>& replay() const { return replay_; }

private:
    std::vector<InputEvent> events_;
    std::optional<ReplayInfo> replay_;
};

struct InputScriptResult {
    InputScript script;
    std::string error;  // empty on success

    [[nodiscard]] bool ok() const { return error.empty(); }
};

}  // namespace vl
