// One named entry of a sound registry, with its own source and a small random spread per play.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerGroup.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace vl {

class Component;

struct Sound {
    std::string name;  // looked up exactly (case-sensitive)
    AudioClipPtr clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;  // relative spread per play: volume × (1 ± variance / 2)
    float pitch = 1.0f;
    float pitchVariance = 0.1f;   // relative spread per play: pitch × (1 ± variance / 2)
    bool loop = false;
    MixerGroupPtr mixerGroup;     // carried; the registry routes every entry to its own group
    Ref<AudioSource> source;      // created by the registry, one per entry
};

// The behaviour both registries share.
namespace soundlist {

// One source per entry on `owner`'s object, routed to `group`.
void CreateSources(Component& owner, std::vector<Sound>& sounds, const MixerGroupPtr& group);
// Plays the first entry named `name`; a missing one logs "Sound: " + name + " not found!". A played
// sound is offered to the captions, with `at` as the place it sounds from when it has one.
void Play(std::vector<Sound>& sounds, std::string_view name, std::optional<Vector3> at = std::nullopt);

}  // namespace soundlist

}  // namespace vl
