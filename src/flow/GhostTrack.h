// The path of a run: the player's positions at a fixed rate, kept in a small binary file beside the
// level's best time ("VLGHOST1", the rate, the count, then x, y, z as little-endian floats).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace vl {

struct GhostTrack {
    static constexpr float kSampleRate = 10.0f;        // positions per second of run time
    static constexpr std::size_t kMaxSamples = 36000;  // an hour of running
    static constexpr std::size_t kMaxFileBytes = 16 + kMaxSamples * 12;

    float sampleRate = kSampleRate;
    std::vector<Vector3> positions;

    // The position `seconds` into the run, between samples; the last one once the track has ended.
    [[nodiscard]] Vector3 At(float seconds) const;
    [[nodiscard]] std::string Encode() const;
    // Null for anything that is not a whole track of this format with finite, plausible values.
    [[nodiscard]] static std::optional<GhostTrack> Decode(std::string_view bytes);

    // The file in the data folder for a level, its name made safe for any file system.
    [[nodiscard]] static std::string PathFor(std::string_view level);
    // Reads the level's track; a file that exists but cannot be used is ignored with one warning.
    [[nodiscard]] static std::optional<GhostTrack> Load(std::string_view level);
    bool Save(std::string_view level) const;  // written atomically
};

}  // namespace vl
