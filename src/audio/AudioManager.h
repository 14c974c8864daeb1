// The scene's named sound registry (one per scene, reachable through `instance`).
#pragma once

#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/core/Component.h"

namespace vl {

class AudioManager : public Component {
    VL_COMPONENT(AudioManager)
public:
    // The most recently created registry; reads null once its scene is gone.
    static Ref<AudioManager> instance;

    MixerGroupPtr mixerGroup;  // output of every entry
    std::vector<Sound> sounds;

    void OnCreate() override;
    void Play(const std::string& sound);
    // Plays as Play does; `position` is where the sound comes from, for its caption's marker.
    void PlayAt(const std::string& sound, const Vector3& position);
};

}  // namespace vl
