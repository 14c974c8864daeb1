// The editor's touch gestures, read from the frame's touches: two fingers pan and pinch, one finger
// dragged turns the view, and one finger lifted where it went down is a tap (place or select).
#pragma once

#include <optional>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace vl {

struct TouchGestureStep {
    Vector2 pan;    // pixels the two fingers' midpoint moved
    float zoom = 1.0f;  // finger distance now over before: above 1 spreads (zoom in)
    Vector2 turn;   // pixels one finger dragged
    std::optional<Vector2> tap;
};

class LevelEditorTouch {
public:
    static constexpr float kTapSlopPixels = 18.0f;  // a finger that moves less still taps

    // `ignored` fingers (held by the interface) take no part, to the frame they lift in: the
    // interface lets go of a finger before the editor sees it lift, and a tap on a button must not
    // also place or select under it.
    TouchGestureStep Update(const std::vector<Touch>& touches, const std::vector<int>& ignored = {});

private:
    struct Finger {
        int id = 0;
        Vector2 start;
        Vector2 last;
    };

    std::vector<Finger> fingers_;
    std::vector<int> ignored_;  // fingers the interface took, until they lift
    bool wasMulti_ = false;  // more than one finger since the last all-up: no tap
    bool moved_ = false;
    std::optional<float> lastSpread_;
    std::optional<Vector2> lastMid_;
};

}  // namespace vl
