/*
 * Translates SDL events into Input feeds. Handle dispatches each event: keys and the secondary
 * mouse buttons go through OnKey, pad buttons and triggers through OnPad, and sticks through
 * OnAxis and OnStick, all of which consult InputBindings. While a binding is being captured,
 * presses are offered to InputBindings and not fed. The code sent for each press is remembered so
 * that its release matches. Feeds carry a Device or Gamepad tag, so losing focus and losing a pad
 * can be cleaned up separately. ApplyTextInput and ApplyCursorLock work the other way, pushing
 * wanted state to SDL.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace vl {

namespace {

// SDL axes run from -32768 to 32767, so full negative deflection divides to slightly below -1.
// StickValue clamps that away.
constexpr float kAxisFullScale = 32767.0f;

// Works on one axis at a time and keeps the sign. If the dead zone were 0.2, an input of 0.6 would
// give (0.6 - 0.2) / 0.8 = 0.5, and -0.6 would give -0.5. Without the rescale the output would
// jump from 0 straight to 0.2 at the edge.
float StickValue(float v) {
    // Rescaled past the dead zone so a stick reaches every value from 0 to 1.
    const float magnitude = Mathf::Abs(v);
    if (magnitude < SdlInputSource::kStickDeadZone) return 0.0f;
    const float scaled = (magnitude - SdlInputSource::kStickDeadZone) / (1.0f - SdlInputSource::kStickDeadZone);
    return Mathf::Sign(v) * Mathf::Clamp01(scaled);
}

}  // namespace

// Closes the handles opened in Handle. This has to happen before SDL's controller subsystem is
// shut down.
SdlInputSource::~SdlInputSource() {
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

// Tells which kind of device an event came from, without feeding anything. SDL can synthesize
// mouse events from fingers and marks them with SDL_TOUCH_MOUSEID; those count as Touch, so
// tapping is not mistaken for a mouse.
InputDevice SdlInputSource::DeviceOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return InputDevice::Keyboard;
        case SDL_MOUSEMOTION: return event.motion.which == SDL_TOUCH_MOUSEID ? InputDevice::Touch : InputDevice::Mouse;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.which == SDL_TOUCH_MOUSEID ? InputDevice::Touch : InputDevice::Mouse;
        case SDL_MOUSEWHEEL: return event.wheel.which == SDL_TOUCH_MOUSEID ? InputDevice::Touch : InputDevice::Mouse;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return InputDevice::Touch;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: return InputDevice::Gamepad;
        case SDL_CONTROLLERAXISMOTION:
            // Small readings give None, so a drifting stick at rest does not count as gamepad use.
            // The test uses the raw value, before any rescaling.
            return Mathf::Abs(static_cast<float>(event.caxis.value) / kAxisFullScale) >= kStickDeadZone ? InputDevice::Gamepad
                                                                                                      : InputDevice::None;
        default: return InputDevice::None;
    }
}

// Converts an SDL keycode to a KeyCode value, or kNone for keys without one. SDL gives keys
// without a character very large codes (SDLK_UP is 1073741906), so they cannot be used directly;
// OnKey indexes keyEmitted_ with the result.
int SdlInputSource::MapKey(int sdlKeycode) {
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return sdlKeycode;  // both lower-case ASCII
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return sdlKeycode;
    // SDL numbers F1 to F12 consecutively, as KeyCode does, so an offset is enough: F5 becomes 282
    // + 4 = 286.
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return KeyCode::kF1 + (sdlKeycode - SDLK_F1);
    switch (sdlKeycode) {
        case SDLK_SPACE: return KeyCode::kSpace;
        case SDLK_ESCAPE: return KeyCode::kEscape;
        case SDLK_RETURN: return KeyCode::kReturn;
        case SDLK_BACKSPACE: return KeyCode::kBackspace;
        case SDLK_TAB: return KeyCode::kTab;
        // The main and keypad keys share one code, and therefore one slot in keyEmitted_.
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return KeyCode::kMinus;
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: return KeyCode::kEquals;
        case SDLK_DELETE: return KeyCode::kDelete;
        case SDLK_UP: return KeyCode::kUpArrow;
        case SDLK_PAGEUP: return KeyCode::kPageUp;
        case SDLK_PAGEDOWN: return KeyCode::kPageDown;
        case SDLK_DOWN: return KeyCode::kDownArrow;
        case SDLK_LEFT: return KeyCode::kLeftArrow;
        case SDLK_RIGHT: return KeyCode::kRightArrow;
        case SDLK_LSHIFT: return KeyCode::kLeftShift;
        case SDLK_RSHIFT: return KeyCode::kRightShift;
        case SDLK_LCTRL: return KeyCode::kLeftControl;
        case SDLK_RCTRL: return KeyCode::kRightControl;
        case SDLK_LALT: return KeyCode::kLeftAlt;
        case SDLK_RALT: return KeyCode::kRightAlt;
        default: return KeyCode::kNone;
    }
}

// Gives the key code that Handle passes to OnPad as legacyCode, and from there to
// InputBindings::CodeForPad. The stick clicks have no case here and give kNone.
int SdlInputSource::MapControllerButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::kSpace;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::kC;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::kR;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::kE;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::kF;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::kQ;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::kZ;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::kEscape;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::kUpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::kDownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::kLeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::kRightArrow;
        default: return KeyCode::kNone;
    }
}

// Gives the button's identity for bindings and for padEmitted_, separate from the key code it may
// produce. Triggers and sticks are axes in SDL, so their PadInput values are supplied by OnAxis.
// None makes OnPad ignore the button.
PadInput SdlInputSource::PadOf(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return PadInput::A;
        case SDL_CONTROLLER_BUTTON_B: return PadInput::B;
        case SDL_CONTROLLER_BUTTON_X: return PadInput::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadInput::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadInput::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadInput::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK: return PadInput::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadInput::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadInput::LeftStickClick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadInput::RightStickClick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadInput::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadInput::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadInput::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadInput::DpadRight;
        default: return PadInput::None;
    }
}

// Feeds the bound code for a physical key and remembers it in keyEmitted_. The release sends the
// remembered code and does not look up the binding again: if a key went down as 99 and is rebound
// while held, letting go still releases 99.
void SdlInputSource::OnKey(int physicalKey, bool down) {
    if (physicalKey == KeyCode::kNone) return;
    int& emitted = keyEmitted_[static_cast<std::size_t>(physicalKey)];
    if (down) {
        // The captured press leaves no code in the slot, so the key's later release feeds nothing
        // for it.
        if (InputBindings::Capturing()) {
            InputBindings::Offer(BindingDevice::KeyboardMouse, physicalKey, PadInput::None);
            return;
        }
        // A slot can still be occupied when a press arrives, for example when both minus keys are
        // pressed. The old code is released first, because overwriting it would lose track of a
        // code that is still held.
        if (emitted != KeyCode::kNone) Input::FeedKey(emitted, false, InputFeed::Device);
        emitted = InputBindings::CodeForKey(physicalKey);
        if (emitted != KeyCode::kNone) Input::FeedKey(emitted, true, InputFeed::Device);
    } else if (emitted != KeyCode::kNone) {
        Input::FeedKey(emitted, false, InputFeed::Device);
        emitted = KeyCode::kNone;
    }
}

// The pad counterpart of OnKey, used for buttons and for triggers that OnAxis has turned into
// presses. padEmitted_ holds the code sent for each input until its release.
void SdlInputSource::OnPad(PadInput pad, int legacyCode, bool down) {
    if (pad == PadInput::None) return;
    int& emitted = padEmitted_[static_cast<std::size_t>(pad)];
    const bool fire1 = pad == PadInput::RightStickClick;
    if (down) {
        if (InputBindings::Capturing()) {
            InputBindings::Offer(BindingDevice::Gamepad, KeyCode::kNone, pad);
            return;
        }
        emitted = InputBindings::CodeForPad(pad, legacyCode);
        if (emitted != KeyCode::kNone) Input::FeedKey(emitted, true, InputFeed::Gamepad);
        // The right stick's click is the "Fire1" button while no action claims it.
        else if (fire1) {
            Input::FeedButton("Fire1", true, InputFeed::Gamepad);
            fire1FromPad_ = true;
        }
    } else {
        if (emitted != KeyCode::kNone) Input::FeedKey(emitted, false, InputFeed::Gamepad);
        emitted = KeyCode::kNone;
        // The flag limits this release to a click that really went out as "Fire1"; the click may
        // have been captured or sent as a key code, and the binding may have changed since.
        if (fire1 && fire1FromPad_) {
            Input::FeedButton("Fire1", false, InputFeed::Gamepad);
            fire1FromPad_ = false;
        }
    }
}

// Routes a whole stick to the axes of its current role. Both values are needed on each call,
// already rescaled by StickValue.
void SdlInputSource::OnStick(PadInput stick, float x, float y) {
    if (InputBindings::Capturing()) {
        // During capture a stick counts as chosen once either axis passes half deflection, so a
        // light touch does not bind it. No axis is fed until the capture ends.
        if (Mathf::Abs(x) >= 0.5f || Mathf::Abs(y) >= 0.5f) InputBindings::Offer(BindingDevice::Gamepad, KeyCode::kNone, stick);
        return;
    }
    // SDL's y grows downwards; forward on the stick is positive "Vertical", up looks up.
    switch (InputBindings::RoleOfStick(stick)) {
        case StickRole::Move:
            Input::FeedAxis("Horizontal", x, InputFeed::Gamepad);
            // Pushing the stick fully forward arrives as y = -1 and is fed as "Vertical" = 1.
            Input::FeedAxis("Vertical", -y, InputFeed::Gamepad);
            break;
        case StickRole::Look:
            // Each look direction is fed under two axis names with the same value, so a change to
            // one of the pair belongs in the other as well.
            Input::FeedAxis("Mouse X", x, InputFeed::Gamepad);
            Input::FeedAxis("Horizontal1", x, InputFeed::Gamepad);
            Input::FeedAxis("Mouse Y", -y, InputFeed::Gamepad);
            Input::FeedAxis("Vertical1", -y, InputFeed::Gamepad);
            break;
        case StickRole::None: break;
    }
}

// SDL reports one axis per event, so the last value of each stick half is kept and sent along with
// the new one. Sticks are rescaled past the dead zone; triggers are compared as they come.
void SdlInputSource::OnAxis(int axis, float value) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            leftX_ = StickValue(value);
            OnStick(PadInput::LeftStick, leftX_, leftY_);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            leftY_ = StickValue(value);
            OnStick(PadInput::LeftStick, leftX_, leftY_);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            rightX_ = StickValue(value);
            OnStick(PadInput::RightStick, rightX_, rightY_);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            rightY_ = StickValue(value);
            OnStick(PadInput::RightStick, rightX_, rightY_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            // Two thresholds stop a trigger held near the edge from chattering, provided the
            // release threshold is the lower one. With 0.5 and 0.3, for instance, readings of 0.6,
            // 0.4 and 0.2 mean pressed, still pressed and released.
            const bool down = rightTriggerDown_ ? value > kTriggerReleased : value >= kTriggerPressed;
            // OnPad is called only when the state flips, although SDL sends many values during one
            // pull.
            if (down != rightTriggerDown_) OnPad(PadInput::RightTrigger, KeyCode::kG, down);
            rightTriggerDown_ = down;
            break;
        }
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
            const bool down = leftTriggerDown_ ? value > kTriggerReleased : value >= kTriggerPressed;
            if (down != leftTriggerDown_) OnPad(PadInput::LeftTrigger, KeyCode::kF, down);
            // Tracked even when OnPad gave the press to a capture. The release then finds no code
            // in padEmitted_ and feeds nothing.
            leftTriggerDown_ = down;
            break;
        }
        default: break;
    }
}

// Releases the gamepad feeds in Input and then forgets the matching local records. Both halves are
// needed: a leftY_ left at -1 would be sent again as "Vertical" = 1 with the next horizontal
// movement. The state is shared by all pads, so this resets every one of them.
void SdlInputSource::ReleaseGamepad() {
    Input::ReleaseAll(InputFeed::Gamepad);
    padEmitted_.fill(KeyCode::kNone);
    fire1FromPad_ = false;
    rightTriggerDown_ = leftTriggerDown_ = false;
    leftX_ = leftY_ = rightX_ = rightY_ = 0.0f;
}

// Returns true when the event was dealt with here, including events that are deliberately dropped,
// and false for the rest. The window size must be in the units of SDL's mouse coordinates, because
// it flips y to a bottom-left origin: in a window 720 high, y = 100 becomes 620.
bool SdlInputSource::Handle(const SDL_Event& event, int windowWidth, int windowHeight) {
    const float height = static_cast<float>(windowHeight);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed, so a held key is one press and cannot fill a capture or
            // restart the code it holds.
            if (event.key.repeat != 0) return true;
            OnKey(MapKey(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT: Input::FeedText(event.text.text); return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers arrive as touches
            // Screen y grows downwards; positive "Mouse Y" looks up.
            Input::FeedMouseDelta({static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
            Input::FeedPointer({static_cast<float>(event.motion.x), height - static_cast<float>(event.motion.y)});
            return true;
        case SDL_MOUSEWHEEL: {
            const float notches = static_cast<float>(event.wheel.y);
            // With flipped scrolling SDL reports the opposite sign, so it is negated to keep one
            // meaning for a positive notch.
            Input::FeedWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The position is fed before the button, so the click applies where it happened even
            // if no motion event came first.
            Input::FeedPointer({static_cast<float>(event.button.x), height - static_cast<float>(event.button.y)});
            // The primary button is the pointer's, never remapped, so menus can always be clicked.
            if (event.button.button == SDL_BUTTON_LEFT) Input::FeedKey(KeyCode::kMouse0, down, InputFeed::Device);
            else if (event.button.button == SDL_BUTTON_RIGHT) OnKey(KeyCode::kMouse1, down);
            else if (event.button.button == SDL_BUTTON_MIDDLE) OnKey(KeyCode::kMouse2, down);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window with y growing downwards. In a 1280
            // by 720 window, (0.25, 0.75) becomes (320, 180).
            const Vector2 position{event.tfinger.x * static_cast<float>(windowWidth),
                                   (1.0f - event.tfinger.y) * height};
            const TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                                    : TouchPhase::Moved;
            Input::FeedTouch(static_cast<int>(event.tfinger.fingerId), position, phase);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here "which" is a device index, while the removal event below carries an instance
            // id, hence the different lookups. A controller that fails to open is not stored.
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) controllers_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Gives null for a controller that is not open. Null is never stored in controllers_,
            // so the search then fails and nothing is closed.
            SDL_GameController* c = SDL_GameControllerFromInstanceID(event.cdevice.which);
            auto it = std::find(controllers_.begin(), controllers_.end(), static_cast<void*>(c));
            if (it != controllers_.end()) {
                SDL_GameControllerClose(c);
                controllers_.erase(it);
            }
            // A pulled pad must not leave keys held or sticks deflected.
            ReleaseGamepad();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            OnAxis(event.caxis.axis, static_cast<float>(event.caxis.value) / kAxisFullScale);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Both translations are passed on: the PadInput to find the binding and the record,
            // the key code as its legacy companion.
            OnPad(PadOf(event.cbutton.button), MapControllerButton(event.cbutton.button),
                  event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Key releases may go to another window once focus is lost, which would leave keys
            // stuck. The records are cleared together with the feeds, so a late key-up sends
            // nothing. Gamepad input is left alone.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Input::ReleaseAll(InputFeed::Device);
                keyEmitted_.fill(KeyCode::kNone);
                return true;
            }
            return false;
        default: return false;
    }
}

// Switches SDL's text input to match editing. It calls SDL only when the state differs from the
// one last applied, so it can be called repeatedly.
void SdlInputSource::ApplyTextInput(bool editing) {
    if (textInputApplied_ == static_cast<int>(editing)) return;
    textInputApplied_ = static_cast<int>(editing);
    // On a phone this shows and hides the on-screen keyboard.
    if (editing) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// Brings SDL's mouse mode in line with Input::CursorLocked(), acting only on a change. Relative
// mode keeps motion deltas coming when the cursor would otherwise stop at the edge of the screen.
void SdlInputSource::ApplyCursorLock() {
    const bool locked = Input::CursorLocked();
    if (locked == cursorLockApplied_) return;
    cursorLockApplied_ = locked;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(locked ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace vl
