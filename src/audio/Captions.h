// Captions for the sounds that carry information: a short line with a marker pointing where the
// sound came from, shown while the player has them switched on (off by default). Keyed by the
// registry's sound names; only the names in the table are captioned.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace vl {

struct CaptionEntry {
    std::string_view sound;  // the registry name
    std::string_view text;   // the line shown
};

// The captioned sounds. Their sources arrive with the enemies, the helicopter and the night.
inline constexpr CaptionEntry kCaptionTable[] = {
    {"zombienear", "Zombie nearby"},
    {"nightgunfire", "Gunfire"},
    {"helicopter", "Helicopter approaching"},
    {"stingerambience", "Night sting"},
    {"pickup", "Pickup"},
};

struct Caption {
    std::string text;
    std::string marker;  // "<", ">", "^", "v" or empty when the sound has no place
    float shownAt = 0.0f;  // unscaled seconds
};

class Captions {
public:
    static constexpr const char* kEnabledKey = "Captions";  // 1 on, 0 off (default)
    static constexpr float kShowSeconds = 3.0f;
    static constexpr std::size_t kMaxLines = 3;

    [[nodiscard]] static bool Enabled();
    static void SetEnabled(bool on);  // stored at once
    [[nodiscard]] static const CaptionEntry* Find(std::string_view sound);

    // A registry sound played; `from` is where it sounds, if it has a place. Ignored when captions
    // are off or the name is not in the table. The same caption again refreshes its line.
    static void Heard(std::string_view sound, std::optional<Vector3> from = std::nullopt);
    // The lines shown now, oldest first; lines past kShowSeconds are dropped.
    [[nodiscard]] static const std::vector<Caption>& Current();
    static void Clear();

    // Which way `from` lies for a listener at `head` looking along `forward` (y up).
    [[nodiscard]] static std::string MarkerFor(const Vector3& head, const Vector3& forward, const Vector3& from);
};

}  // namespace vl
