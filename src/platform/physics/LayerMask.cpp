/*
 * Keeps one process-wide table of layer names and turns names into mask bits. GetMask looks up
 * each name through NameToLayer, which searches the table that SetName and ResetNames change.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/core/Log.h"

namespace vl {
namespace {
// Built on first use, so it is ready even for a call made during static initialisation.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n{};
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m = Nothing();
    for (std::string_view name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Warn("Physics: no layer named '" + std::string(name) + "'");
            continue;
        }
        // The shift is unsigned so that layer 31 is valid too. Layers 0 and 3 together give 1 | 8
        // = 9.
        m.value |= 1u << static_cast<unsigned>(layer);
    }
    return m;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty search would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        Log::Warn("Physics: layer " + std::to_string(layer) + " is outside 0..31; name '" + std::string(name) +
                  "' not set");
        return false;
    }
    // Names are not checked for duplicates; when two layers share one, NameToLayer returns the
    // lower index. An empty name makes the layer unnamed again.
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

void Layers::ResetNames() {
    auto& names = Names();
    names.fill({});
    names[0] = "Default";
}

}  // namespace vl
