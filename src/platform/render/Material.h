// Surface description shared by renderers: a shader name, a main colour and named parameters.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"

namespace vl {

// Shader names the renderer knows; any other name draws as Standard.
namespace Shaders {
inline constexpr std::string_view Standard = "Standard";  // lit by the directional, point and ambient light
inline constexpr std::string_view Unlit = "Unlit";        // the colour as is, still fogged
inline constexpr std::string_view Sky = "Sky";            // "_SkyTop" / "_SkyHorizon" gradient
inline constexpr std::string_view Contour = "Contour";    // image pass: "_Color0", "_Color1", "_Threshold1/2"
}  // namespace Shaders

// Detail the lit shader draws over the colour, generated in world space so boxes of any size read
// as the thing they stand for.
// Striped and Dotted are patterns that mark what a thing is without relying on its colour.
enum class Surface { Plain, Concrete, Brick, Metal, Wood, Striped, Dotted };

class Material {
public:
    Material() = default;
    explicit Material(Color color, std::string shader = std::string(Shaders::Standard))
        : shader_(std::move(shader)), color_(color) {}

    [[nodiscard]] static std::shared_ptr<Material> Create(Color color = Color::white(),
                                                          std::string shader = std::string(Shaders::Standard)) {
        return std::make_shared<Material>(color, std::move(shader));
    }
    [[nodiscard]] std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;

    [[nodiscard]] const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); Touch(); }

    // The main colour ("_Color"); alpha below 1 draws blended.
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; Touch(); }

    [[nodiscard]] Surface surface() const { return surface_; }
    void SetSurface(Surface surface) { surface_ = surface; Touch(); }
    // Light of its own on top of the lit colour, in multiples of the colour; above 1 it glows
    // through bloom.
    [[nodiscard]] float emission() const { return emission_; }
    void SetEmission(float emission) { emission_ = emission > 0.0f ? emission : 0.0f; Touch(); }

    // Named parameters; an absent name reads as the fallback.
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetColor(std::string_view name, const Color& value);
    [[nodiscard]] Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    [[nodiscard]] bool HasProperty(std::string_view name) const;

    [[nodiscard]] const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    [[nodiscard]] const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

    // Bumped on every edit so a renderer can tell a changed material from an unchanged one.
    [[nodiscard]] unsigned version() const { return version_; }

private:
    void Touch() { ++version_; }

    std::string shader_{Shaders::Standard};
    Color color_ = Color::white();
    Surface surface_ = Surface::Plain;
    float emission_ = 0.0f;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
    unsigned version_ = 0;
};

}  // namespace vl
