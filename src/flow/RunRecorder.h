// Records the run's input as the game's own input script, so "Save replay" can write it with the seed,
// the scene and the build version, and `vaultline --replay FILE` can play it again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace vl {

class RunRecorder : public Component {
    VL_COMPONENT(RunRecorder)
public:
    static constexpr std::size_t kMaxEvents = 65536;  // about an hour of busy play

    std::string levelPath;   // the level file the scene plays; empty for a hand-built scene
    std::string levelName;   // names the replay file
    std::string lastReplay;  // path of the replay written last; empty until one is
    bool complete = true;    // false once the run outgrew the event buffer

    void OnStart() override;
    void OnFrame() override;
    // Writes replays/<level>.json in the data folder, atomically; one log line either way.
    void SaveReplay();

    // The recorded run as an input script with its "replay" header.
    [[nodiscard]] std::string ScriptText() const;

private:
    enum class Kind : std::uint8_t { Axis, Key, Button };
    struct Event {
        int frame = 0;
        Kind kind = Kind::Axis;
        std::int16_t code = 0;  // axis index, key code or button index
        float value = 0.0f;     // axis value, or 1/0 for down/up
    };
    void Note(Kind kind, int code, float value);

    std::vector<Event> events_;
    std::array<float, 4> axes_{};
    std::array<bool, 512> keys_{};
    bool fire_ = false;
    int frame_ = 0;
    std::string sceneName_;
    std::uint64_t seed_ = 0;
};

}  // namespace vl
