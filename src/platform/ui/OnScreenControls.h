// The touch controls as a whole: shown or hidden (hidden while a gamepad or keyboard is in use), and
// the per-frame hand-over of their state to the input layer's virtual axes and keys.
#pragma once

#include <functional>
#include <string_view>

#include "platform/math/Vector2.h"

namespace vl {

class Scene;

class OnScreenControls {
public:
    static void SetVisible(bool visible);
    [[nodiscard]] static bool IsVisible();

    // Where the controls send their axes and keys; the input layer by default. Tests may divert it.
    struct Sink {
        std::function<void(std::string_view axis, float value)> setAxis;
        std::function<void(int keyCode, bool down)> setKey;
        // Look drags on the mouse axes arrive as mouse movement, in pixels: unlike axis levels,
        // deltas have no upper bound.
        std::function<void(Vector2 pixels)> addMouseDelta;
    };
    static void SetSink(Sink sink);
    static void ResetSink();

    // Sends every control's state: joystick axes, look deltas, and each key held by any button.
    // Keys and axes a control stopped driving are released once.
    static void Emit(Scene& scene);
};

}  // namespace vl
