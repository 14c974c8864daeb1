// The animator controllers of one engine by name, owned by the engine like its templates and scenes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace vl {

class Engine;

class AnimatorControllers {
public:
    [[nodiscard]] static AnimatorControllers& Of(Engine& engine);
    // The current engine's controllers.
    [[nodiscard]] static AnimatorControllers& Current();

    // Re-registering a name replaces the controller for animators that are given it afterwards.
    void Register(AnimatorControllerPtr controller);
    [[nodiscard]] AnimatorControllerPtr Find(std::string_view controllerName) const;

private:
    std::vector<AnimatorControllerPtr> controllers_;
};

}  // namespace vl
