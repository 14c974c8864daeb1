// The options' Sound, Display, Accessibility and Controls screens, each opened from the Options
// screen and built hidden, and the check button they share with it.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/OperationBinding.h"
#include "platform/ui/RawImage.h"

namespace vl {
class Entity;
class Scene;
}  // namespace vl

namespace vl::content {

inline constexpr const char* kCheckedTexture = "Checked";
inline constexpr const char* kUncheckedTexture = "Unchecked";

// A button with a check box at its left, calling `onClick`; `box` is set to the check box.
Entity& AddCheckButton(Scene& scene, Entity& parent, const std::string& label, Vector2 at, OperationBinding onClick,
                       Ref<RawImage>& box, Vector2 size = {250.0f, 96.0f});

Entity& BuildSoundScreen(Scene& scene, Entity& canvas);
Entity& BuildDisplayScreen(Scene& scene, Entity& canvas);
Entity& BuildAccessScreen(Scene& scene, Entity& canvas);
Entity& BuildRemapScreen(Scene& scene, Entity& canvas);

}  // namespace vl::content
