// A named sound registry held by reference (the player's ability sounds); it behaves as the scene's
// `AudioManager` does.
#pragma once

#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/core/Component.h"

namespace vl {

class SoundManager : public Component {
    VL_COMPONENT(SoundManager)
public:
    MixerGroupPtr mixerGroup;  // output of every entry
    std::vector<Sound> sounds;

    void OnCreate() override;
    void Play(const std::string& sound);
};

}  // namespace vl
