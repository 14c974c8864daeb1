// The application's mixer: one master group and the named groups under it (music, effects,
// interface), shared by every scene so a volume set once holds everywhere. Sources with no group
// of their own play through the default group (effects).
//
// Losing the window's focus mutes the master while muteOnFocusLoss is on.
#pragma once

#include <string_view>

#include "platform/audio/MixerGroup.h"

namespace vl {

class Mixer {
public:
    static constexpr std::string_view kMaster = "Master";
    static constexpr std::string_view kMusic = "Music";
    static constexpr std::string_view kEffects = "Effects";
    static constexpr std::string_view kInterface = "Interface";

    [[nodiscard]] static const MixerGroupPtr& Master();
    // The group of that name under the master, made on first use.
    [[nodiscard]] static MixerGroupPtr Group(std::string_view name);
    [[nodiscard]] static const MixerGroupPtr& Default();

    // Linear gain of a group, clamped to 0..1 (the master with kMaster).
    static void SetVolume(std::string_view name, float volume);

    static void SetMuteOnFocusLoss(bool mute);
    [[nodiscard]] static bool MuteOnFocusLoss();
    static void SetFocused(bool focused);
    [[nodiscard]] static bool Focused();

    // Back to full volume, focused, mute on focus loss on (tests).
    static void Reset();
};

}  // namespace vl
