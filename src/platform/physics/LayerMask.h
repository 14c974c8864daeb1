// The 32 named layers an entity can be on, and masks of them for queries and the collision matrix.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vl {

struct LayerMask {
    std::uint32_t value = 0xFFFFFFFFu;  // bit n set = layer n included; every layer by default

    [[nodiscard]] static constexpr LayerMask Everything() { return LayerMask{0xFFFFFFFFu}; }
    [[nodiscard]] static constexpr LayerMask Nothing() { return LayerMask{0u}; }
    // Layers outside 0..31 are left out.
    [[nodiscard]] static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask m{0u};
        for (int l : layers)
            if (l >= 0 && l < 32) m.value |= 1u << static_cast<unsigned>(l);
        return m;
    }
    // Layers by name; an unknown name is left out (one log line).
    [[nodiscard]] static LayerMask GetMask(std::initializer_list<std::string_view> names);

    [[nodiscard]] constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << static_cast<unsigned>(layer))) != 0;
    }
    [[nodiscard]] constexpr LayerMask operator~() const { return LayerMask{~value}; }
    [[nodiscard]] constexpr LayerMask operator|(LayerMask o) const { return LayerMask{value | o.value}; }
    [[nodiscard]] constexpr LayerMask operator&(LayerMask o) const { return LayerMask{value & o.value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

// Layer names are shared by every scene: 0 is "Default", the others start unnamed.
class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has that name (empty names never match).
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one outside 0..31.
    [[nodiscard]] static std::string LayerToName(int layer);
    // False (one log line) for a layer outside 0..31.
    static bool SetName(int layer, std::string_view name);
    // Back to "Default" alone; tests start from here.
    static void ResetNames();
};

}  // namespace vl
