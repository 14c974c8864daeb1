/*
 * Gives each entry a source and plays entries by name, setting a freshly drawn volume and pitch on
 * the source before it starts. Captions hear of a sound only once it has been played.
 */
#include "audio/Sound.h"

#include <string>

#include "audio/Captions.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace vl::soundlist {

void CreateSources(Component& owner, std::vector<Sound>& sounds, const MixerGroupPtr& group) {
    for (Sound& s : sounds) {
        AudioSource& source = owner.entity().Add<AudioSource>();
        source.SetClip(s.clip);
        source.SetLoop(s.loop);
        source.SetMixerGroup(group);
        s.source = source;
    }
}

void Play(std::vector<Sound>& sounds, std::string_view name, std::optional<Vector3> at) {
    for (Sound& s : sounds) {
        if (s.name != name) continue;
        // With volume 0.75 and variance 0.1, r1 lies within ±0.05, so the source plays between
        // 0.7125 and 0.7875.
        const float r1 = Random::Range(-s.volumeVariance / 2.0f, s.volumeVariance / 2.0f);
        const float r2 = Random::Range(-s.pitchVariance / 2.0f, s.pitchVariance / 2.0f);
        if (!s.source) return;  // the entry was added after creation, so it has no source
        s.source->SetVolume(s.volume * (1.0f + r1));
        s.source->SetPitch(s.pitch * (1.0f + r2));
        s.source->Play();
        Captions::Heard(name, at);
        return;
    }
    Log::Warn("Sound: " + std::string(name) + " not found!");
}

}  // namespace vl::soundlist
