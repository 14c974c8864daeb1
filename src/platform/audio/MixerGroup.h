// A mixer group: a named volume stage that sources route through; groups nest through `parent`.
#pragma once

#include <memory>
#include <string>

namespace vl {

class MixerGroup {
public:
    [[nodiscard]] static std::shared_ptr<MixerGroup> Create(std::string name,
                                                            std::shared_ptr<MixerGroup> parent = nullptr);

    std::string name;
    float volume = 1.0f;  // linear gain, 0..1 typical; negative reads as 0
    bool mute = false;
    std::shared_ptr<MixerGroup> parent;

    // Product of this group's gain and its ancestors'; a parent cycle is cut after kMaxDepth stages.
    [[nodiscard]] float EffectiveVolume() const;

    static constexpr int kMaxDepth = 16;
};

using MixerGroupPtr = std::shared_ptr<MixerGroup>;

}  // namespace vl
