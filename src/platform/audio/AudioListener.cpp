/*
 * Reports each switch of a listener to the scene's audio system, which decides whose position is
 * heard from.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Entity.h"

namespace vl {

void AudioListener::OnEnable() { scene().System<AudioSystem>().ListenerEnabled(*this, true); }
void AudioListener::OnDisable() { scene().System<AudioSystem>().ListenerEnabled(*this, false); }

}  // namespace vl
