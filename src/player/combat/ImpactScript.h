// An impact effect: plays one of its sounds, picked at random, and removes itself after a while.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Recycler.h"

namespace vl {

class AudioSource;

class ImpactScript : public Component {
    VL_COMPONENT(ImpactScript)
public:
    ~ImpactScript() override;

    float despawnTimer = 1.0f;               // seconds from the first tick to removal; default 1
    // One is played; none when empty. Recycled storage: filling it on every spawned impact never
    // reaches the heap.
    std::vector<AudioClipPtr, recycler::Allocator<AudioClipPtr>> impactSounds;
    Ref<AudioSource> audioSource;            // found on the object when left empty

    void OnCreate() override;
    void OnStart() override;

private:
    Routine DespawnLater();
};

}  // namespace vl
