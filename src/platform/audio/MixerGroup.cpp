/*
 * Builds mixer groups and folds a chain of them into one gain.
 */
#include "platform/audio/MixerGroup.h"

#include <algorithm>

namespace vl {

std::shared_ptr<MixerGroup> MixerGroup::Create(std::string name, std::shared_ptr<MixerGroup> parent) {
    auto group = std::make_shared<MixerGroup>();
    group->name = std::move(name);
    group->parent = std::move(parent);
    return group;
}

float MixerGroup::EffectiveVolume() const {
    float gain = 1.0f;
    const MixerGroup* g = this;
    // Volume 0.5 under a parent at 0.8 gives 0.4; a muted stage ends the walk with 0 at once.
    for (int depth = 0; g != nullptr && depth < kMaxDepth; ++depth, g = g->parent.get()) {
        if (g->mute) return 0.0f;
        gain *= std::max(0.0f, g->volume);
    }
    return gain;
}

}  // namespace vl
