/*
 * Builds one source per entry on creation, then passes play requests by name to soundlist, which
 * needs those sources to exist.
 */
#include "audio/AudioManager.h"

namespace vl {

VL_OPERATIONS(AudioManager, Play)

Ref<AudioManager> AudioManager::instance;

void AudioManager::OnCreate() {
    instance = this;
    soundlist::CreateSources(*this, sounds, mixerGroup);
}

void AudioManager::Play(const std::string& sound) { soundlist::Play(sounds, sound); }

void AudioManager::PlayAt(const std::string& sound, const Vector3& position) {
    soundlist::Play(sounds, sound, position);
}

}  // namespace vl
