// The command line of the vaultline program: windowed play, or a headless run that prints a trace.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

struct AppOptions {
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;  // seconds
    static constexpr int kDefaultWidth = 1280;                // pixels, a window's and a headless screen's
    static constexpr int kDefaultHeight = 720;                // pixels
    static constexpr float kLongestFrameTime = 1.0f;          // seconds; longer is surely a typo
    static constexpr int kMaxShots = 1000;                    // a forgotten run cannot fill the disk

    bool headless = false;
    bool help = false;
    bool quiet = false;                  // no engine log lines on stderr
    std::string scene;                   // name or build index as given; empty: the game's first scene
    std::string levelPath;               // a level file to play (its scene becomes `scene`)
    std::string replayPath;              // a saved run to play: sets scene, level, seed and input
    std::string saveReplayPath;          // headless: write the run as a saved run here at its end
    int frames = -1;                     // -1: until the player quits (windowed only)
    float dt = kDefaultFrameTime;        // fixed frame time of a headless run, seconds
    std::optional<std::uint64_t> seed;   // headless runs use 0 when none is given
    std::string inputPath;               // input script replayed frame by frame (both modes)
    std::vector<std::string> traces;     // Entity/Component.field expressions, in output order
    std::string dataDir;                 // persistent data folder; empty: the platform default
    std::string screenshotPath;          // windowed: render frame `frames` to this PNG and exit
    std::string shotsPrefix;             // windowed: PREFIX-<frame>.png every `shotEvery` frames
    int shotEvery = 0;                   // 0: no shots
    int windowWidth = 0;                 // pixels; 0: the default size
    int windowHeight = 0;

    // A build index when `scene` is written as one.
    [[nodiscard]] std::optional<int> sceneIndex() const;
};

struct AppOptionsResult {
    AppOptions options;
    std::string error;  // one line naming the mistake; empty on success

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// `args` excludes the program name. Both "--dt 0.02" and "--dt=0.02" are read.
[[nodiscard]] AppOptionsResult ParseAppOptions(std::span<const std::string> args);

[[nodiscard]] std::string_view AppUsage();

}  // namespace vl
