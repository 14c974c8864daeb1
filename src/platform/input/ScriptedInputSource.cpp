/*
 * Plays a script into Input through a poll hook that feeds one frame's events per call and
 * advances nextFrame_. Apart from pointer, wheel, text and touch, the feeds are tagged Scripted,
 * which lets the destructor release what the script still holds.
 */
#include "platform/input/ScriptedInputSource.h"

#include <utility>

#include "platform/input/Input.h"

namespace vl {

namespace {

TouchPhase ToTouchPhase(InputEvent::Phase phase) {
    switch (phase) {
        case InputEvent::Phase::Began: return TouchPhase::Began;
        case InputEvent::Phase::Moved: return TouchPhase::Moved;
        case InputEvent::Phase::Stationary: return TouchPhase::Stationary;
        case InputEvent::Phase::Ended: return TouchPhase::Ended;
        case InputEvent::Phase::Cancelled: return TouchPhase::Cancelled;
    }
    return TouchPhase::Began;
}

}  // namespace

ScriptedInputSource::ScriptedInputSource(InputScript script) : script_(std::move(script)) {
    // The hook captures this, so the object must stay at one address while hooked. The
    // post-increment makes the first poll feed frame 0.
    hook_ = Input::AddPollHook([this] { Feed(nextFrame_++); });
}

ScriptedInputSource::~ScriptedInputSource() {
    // The hook goes first, so no later poll can call into a destroyed object.
    Input::RemovePollHook(hook_);
    Input::ReleaseAll(InputFeed::Scripted);
}

void ScriptedInputSource::Feed(int frame) const {
    for (const InputEvent& e : script_.EventsAt(frame)) {
        switch (e.kind) {
            case InputEvent::Kind::Axis: Input::FeedAxis(e.name, e.value, InputFeed::Scripted); break;
            case InputEvent::Kind::Key: Input::FeedKey(e.key, e.down, InputFeed::Scripted); break;
            case InputEvent::Kind::Button: Input::FeedButton(e.name, e.down, InputFeed::Scripted); break;
            case InputEvent::Kind::Pointer:
                Input::FeedPointer(e.position);
                // Without "down" the pointer only moves and a held button stays held.
                if (e.hasDown) Input::FeedKey(KeyCode::kMouse0, e.down, InputFeed::Scripted);
                break;
            case InputEvent::Kind::Wheel: Input::FeedWheel(e.value); break;
            case InputEvent::Kind::Text: Input::FeedText(e.name); break;
            case InputEvent::Kind::Touch: Input::FeedTouch(e.touchId, e.position, ToTouchPhase(e.phase)); break;
        }
    }
}

}  // namespace vl
