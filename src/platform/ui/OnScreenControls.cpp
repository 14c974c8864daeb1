/*
 * Collects what the touch controls of a scene ask for and passes it on as axis levels, key changes
 * and mouse movement. Emit first gathers the wishes in wantAxes and wantKeys, then compares them
 * with what was sent last to decide what goes to the sink. That record, the sink and the visible
 * flag live in one static state, so they carry over from one scene to the next. Emit has to run
 * after the frame's pointer events have reached the controls, or it sends the previous values.
 */
#include "platform/ui/OnScreenControls.h"

#include <map>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OnScreenLookArea.h"

namespace vl {

namespace {

OnScreenControls::Sink DefaultSink() {
    return {[](std::string_view axis, float value) { Input::SetVirtualAxis(axis, value); },
            [](int code, bool down) { Input::SetVirtualKey(code, down); },
            [](Vector2 pixels) { Input::FeedMouseDelta(pixels); }};
}

// The want members are refilled by each Emit, while axes and keys remember the last one. Both key
// lists must be sorted when compared, because the comparison uses binary search.
struct ControlsState {
    bool visible = true;
    OnScreenControls::Sink sink = DefaultSink();
    std::map<std::string, float, std::less<>> axes;  // what each axis was last sent as
    std::vector<int> keys;                            // keys held down by the last Emit, sorted
    std::map<std::string, float, std::less<>> wantAxes;
    std::vector<int> wantKeys;
    std::vector<OnScreenControl*> controls;
};

ControlsState& State() {
    static ControlsState state;
    return state;
}

void SendAxis(std::string_view axis, float value) {
    if (State().sink.setAxis) State().sink.setAxis(axis, value);
}

void SendKey(int code, bool down) {
    if (State().sink.setKey) State().sink.setKey(code, down);
}

}  // namespace

void OnScreenControls::SetVisible(bool visible) { State().visible = visible; }
bool OnScreenControls::IsVisible() { return State().visible; }

void OnScreenControls::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

// Forgets what was sent without sending releases; a control still held is sent afresh to the
// default sink by the next Emit.
void OnScreenControls::ResetSink() {
    State().sink = DefaultSink();
    State().axes.clear();
    State().keys.clear();
}

void OnScreenControls::Emit(Scene& scene) {
    ControlsState& s = State();
    s.controls.clear();
    scene.FindComponents<OnScreenControl>(s.controls);
    // Zeroed, not erased: an axis that no control drives any more must still come up in the
    // sending loop to get its closing 0.
    for (auto& [name, value] : s.wantAxes) value = 0.0f;
    s.wantKeys.clear();
    Vector2 mouse;
    for (OnScreenControl* c : s.controls) {
        if (!c->isActiveAndEnabled()) continue;
        if (!s.visible) {
            // Hiding drops the finger too, so the control does not resume a stale hold when shown
            // again.
            c->ReleaseControl();
            continue;
        }
        if (auto* stick = dynamic_cast<OnScreenJoystick*>(c)) {
            // Several sticks on one axis (a menu preview and the real one) add up, within [-1, 1].
            float& h = s.wantAxes[stick->horizontalAxis];
            // Adding a map entry leaves references to other entries valid, so h can still be used
            // after this lookup.
            float& v = s.wantAxes[stick->verticalAxis];
            h = Mathf::Clamp(h + stick->value().x, -1.0f, 1.0f);
            v = Mathf::Clamp(v + stick->value().y, -1.0f, 1.0f);
            if (stick->keyCode != 0 && stick->isHeld()) s.wantKeys.push_back(stick->keyCode);
        } else if (auto* look = dynamic_cast<OnScreenLookArea*>(c)) {
            const Vector2 d = look->delta();
            const AxisDefinition* hx = Input::FindAxis(look->horizontalAxis);
            const AxisDefinition* vy = Input::FindAxis(look->verticalAxis);
            // The delta is in axis units, and dividing by the axis's mouse scale turns it into
            // pixels: 1.5 at a scale of 0.05 becomes 30. An axis that is unknown, not bound to
            // this mouse direction or scaled by 0 gets the delta as a plain level instead.
            if (hx != nullptr && hx->mouseAxis == 0 && hx->mouseScale != 0.0f) mouse.x += d.x / hx->mouseScale;
            else s.wantAxes[look->horizontalAxis] += d.x;
            if (vy != nullptr && vy->mouseAxis == 1 && vy->mouseScale != 0.0f) mouse.y += d.y / vy->mouseScale;
            else s.wantAxes[look->verticalAxis] += d.y;
        } else if (auto* button = dynamic_cast<OnScreenButton*>(c)) {
            if (button->isHeld()) s.wantKeys.push_back(button->keyCode);
        }
    }
    if ((mouse.x != 0.0f || mouse.y != 0.0f) && s.sink.addMouseDelta) s.sink.addMouseDelta(mouse);
    for (const auto& [name, value] : s.wantAxes) {
        auto it = s.axes.find(name);
        const bool sentNonZero = it != s.axes.end() && it->second != 0.0f;
        // Axes are sent while driven and once more as 0 when they stop, so other sources keep them after.
        if (value != 0.0f || sentNonZero) SendAxis(name, value);
        if (it == s.axes.end()) s.axes.emplace(name, value);
        else it->second = value;
    }
    std::sort(s.wantKeys.begin(), s.wantKeys.end());
    // Two controls may hold the same key; it goes down once and comes up only when neither holds
    // it.
    s.wantKeys.erase(std::unique(s.wantKeys.begin(), s.wantKeys.end()), s.wantKeys.end());
    // Only changes are sent, releases first: going from {32} to {32, 103} sends just 103 down.
    for (int key : s.keys)
        if (!std::binary_search(s.wantKeys.begin(), s.wantKeys.end(), key)) SendKey(key, false);
    for (int key : s.wantKeys)
        if (!std::binary_search(s.keys.begin(), s.keys.end(), key)) SendKey(key, true);
    // The new list becomes the record; the old one is cleared at the next Emit.
    s.keys.swap(s.wantKeys);
}


}  // namespace vl
