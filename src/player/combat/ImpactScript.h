// An impact effect: plays one of its sounds, picked at random, and removes itself after a while (or,
// when kept for reuse, switches itself off).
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

    // The copy belongs to a ring of kept impacts: it switches itself off instead of being removed, and
    // each time it is switched on again it shows as a fresh copy does on its first tick.
    void KeepForReuse() { kept_ = true; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void Show();
    Routine DespawnLater();

    bool kept_ = false;
    bool shown_ = false;  // the first tick has run
};

}  // namespace vl
