#include "platform/ui/OnScreenControls.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OnScreenLookArea.h"

namespace vl {

namespace {

struct ControlsState {
    bool visible = true;
    OnScreenControls::Sink sink;
    bool customSink = false;
    std::map<std::string, float, std::less<>> axes;  // what each axis was last sent as
    std::set<int> keys;                               // keys held down by the last Emit
    std::map<std::string, float, std::less<>> wantAxes;
    std::set<int> wantKeys;
    std::vector<OnScreenControl*> controls;
};

ControlsState& State() {
    static ControlsState state;
    return state;
}

OnScreenControls::Sink DefaultSink();

void SendAxis(std::string_view axis, float value) {
    auto& s = State();
    if (!s.customSink) s.sink = DefaultSink();
    if (s.sink.setAxis) s.sink.setAxis(axis, value);
}

void SendKey(int code, bool down) {
    auto& s = State();
    if (!s.customSink) s.sink = DefaultSink();
    if (s.sink.setKey) s.sink.setKey(code, down);
}

}  // namespace

void OnScreenControls::SetVisible(bool visible) { State().visible = visible; }
bool OnScreenControls::IsVisible() { return State().visible; }

void OnScreenControls::SetSink(Sink sink) {
    State().sink = std::move(sink);
    State().customSink = true;
}

void OnScreenControls::ResetSink() {
    State().sink = {};
    State().customSink = false;
    State().axes.clear();
    State().keys.clear();
}

void OnScreenControls::Emit(Scene& scene) {
    ControlsState& s = State();
    s.controls.clear();
    scene.FindComponents<OnScreenControl>(s.controls);
    for (auto& [name, value] : s.wantAxes) value = 0.0f;
    s.wantKeys.clear();
    for (OnScreenControl* c : s.controls) {
        if (!c->isActiveAndEnabled()) continue;
        if (!s.visible) {
            c->ReleaseControl();
            continue;
        }
        if (auto* stick = dynamic_cast<OnScreenJoystick*>(c)) {
            // Several sticks on one axis (a menu preview and the real one) add up, within [-1, 1].
            float& h = s.wantAxes[stick->horizontalAxis];
            float& v = s.wantAxes[stick->verticalAxis];
            h = Mathf::Clamp(h + stick->value().x, -1.0f, 1.0f);
            v = Mathf::Clamp(v + stick->value().y, -1.0f, 1.0f);
        } else if (auto* look = dynamic_cast<OnScreenLookArea*>(c)) {
            s.wantAxes[look->horizontalAxis] += look->delta().x;
            s.wantAxes[look->verticalAxis] += look->delta().y;
        } else if (auto* button = dynamic_cast<OnScreenButton*>(c)) {
            if (button->isHeld()) s.wantKeys.insert(button->keyCode);
        }
    }
    for (const auto& [name, value] : s.wantAxes) {
        auto it = s.axes.find(name);
        const bool sentNonZero = it != s.axes.end() && it->second != 0.0f;
        // Axes are sent while driven and once more as 0 when they stop, so other sources keep them after.
        if (value != 0.0f || sentNonZero) SendAxis(name, value);
        if (it == s.axes.end()) s.axes.emplace(name, value);
        else it->second = value;
    }
    for (int key : s.keys)
        if (!s.wantKeys.contains(key)) SendKey(key, false);
    for (int key : s.wantKeys)
        if (!s.keys.contains(key)) SendKey(key, true);
    s.keys = s.wantKeys;
}

namespace {

OnScreenControls::Sink DefaultSink() { return {}; }

}  // namespace

}  // namespace vl
