/*
 * Keeps named floats and colours in small lists searched from front to back, where setting a name
 * overwrites its entry or appends a new one. The main colour lives in its own field, and the name
 * "_Color" is routed there.
 */
#include "platform/render/Material.h"

namespace vl {

void Material::SetFloat(std::string_view name, float value) {
    // The version rises even when the new value equals the old one.
    Touch();
    for (auto& [key, v] : floats_)
        if (key == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [key, v] : floats_)
        if (key == name) return v;
    return fallback;
}

void Material::SetColor(std::string_view name, const Color& value) {
    // Keeps "_Color" out of the list, so there is one main colour; the overload called here bumps
    // the version itself.
    if (name == "_Color") {
        SetColor(value);
        return;
    }
    Touch();
    for (auto& [key, v] : colors_)
        if (key == name) {
            v = value;
            return;
        }
    colors_.emplace_back(std::string(name), value);
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    if (name == "_Color") return color_;
    for (const auto& [key, v] : colors_)
        if (key == name) return v;
    return fallback;
}

bool Material::HasProperty(std::string_view name) const {
    if (name == "_Color") return true;
    for (const auto& [key, v] : floats_)
        if (key == name) return true;
    for (const auto& [key, v] : colors_)
        if (key == name) return true;
    return false;
}

}  // namespace vl
