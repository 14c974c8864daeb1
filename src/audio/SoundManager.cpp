/*
 * Forwards to soundlist with its own list, keeping no static instance.
 */
#include "audio/SoundManager.h"

namespace vl {

VL_OPERATIONS(SoundManager, Play)

void SoundManager::OnCreate() { soundlist::CreateSources(*this, sounds, mixerGroup); }

void SoundManager::Play(const std::string& sound) { soundlist::Play(sounds, sound); }

}  // namespace vl
