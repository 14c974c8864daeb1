// The named sound registries: `AudioManager` (one per scene, reachable through `instance`) and
// `SoundManager` (held by reference, the player's ability sounds). Both behave the same.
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
};

class SoundManager : public Component {
    VL_COMPONENT(SoundManager)
public:
    MixerGroupPtr mixerGroup;
    std::vector<Sound> sounds;

    void OnCreate() override;
    void Play(const std::string& sound);
};

}  // namespace vl
