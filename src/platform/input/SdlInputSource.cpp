#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace vl {

namespace {

constexpr float kAxisFullScale = 32767.0f;

float StickValue(float v) {
    // Rescaled past the dead zone so a stick reaches every value from 0 to 1.
    const float magnitude = Mathf::Abs(v);
    if (magnitude < SdlInputSource::kStickDeadZone) return 0.0f;
    const float scaled = (magnitude - SdlInputSource::kStickDeadZone) / (1.0f - SdlInputSource::kStickDeadZone);
    return Mathf::Sign(v) * Mathf::Clamp01(scaled);
}

}  // namespace

SdlInputSource::~SdlInputSource() {
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

InputDevice SdlInputSource::DeviceOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return InputDevice::Keyboard;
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
            return Mathf::Abs(static_cast<float>(event.caxis.value) / kAxisFullScale) >= kStickDeadZone ? InputDevice::Gamepad
                                                                                                      : InputDevice::None;
        default: return InputDevice::None;
    }
}

int SdlInputSource::MapKey(int sdlKeycode) {
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return sdlKeycode;  // both lower-case ASCII
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return sdlKeycode;
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return KeyCode::kF1 + (sdlKeycode - SDLK_F1);
    switch (sdlKeycode) {
        case SDLK_SPACE: return KeyCode::kSpace;
        case SDLK_ESCAPE: return KeyCode::kEscape;
        case SDLK_RETURN: return KeyCode::kReturn;
        case SDLK_BACKSPACE: return KeyCode::kBackspace;
        case SDLK_TAB: return KeyCode::kTab;
        case SDLK_DELETE: return KeyCode::kDelete;
        case SDLK_UP: return KeyCode::kUpArrow;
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

void SdlInputSource::OnAxis(int axis, float value) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            leftX_ = StickValue(value);
            Input::FeedAxis("Horizontal", leftX_, InputFeed::Gamepad);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            leftY_ = StickValue(value);
            // SDL's y grows downwards; forward on the stick is positive "Vertical".
            Input::FeedAxis("Vertical", -leftY_, InputFeed::Gamepad);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            rightX_ = StickValue(value);
            Input::FeedAxis("Mouse X", rightX_, InputFeed::Gamepad);
            Input::FeedAxis("Horizontal1", rightX_, InputFeed::Gamepad);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            rightY_ = StickValue(value);
            Input::FeedAxis("Mouse Y", -rightY_, InputFeed::Gamepad);
            Input::FeedAxis("Vertical1", -rightY_, InputFeed::Gamepad);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            const bool down = rightTriggerDown_ ? value > kTriggerReleased : value >= kTriggerPressed;
            if (down != rightTriggerDown_) Input::FeedKey(KeyCode::kG, down, InputFeed::Gamepad);
            rightTriggerDown_ = down;
            break;
        }
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
            const bool down = leftTriggerDown_ ? value > kTriggerReleased : value >= kTriggerPressed;
            if (down != leftTriggerDown_) Input::FeedKey(KeyCode::kF, down, InputFeed::Gamepad);
            leftTriggerDown_ = down;
            break;
        }
        default: break;
    }
}

bool SdlInputSource::Handle(const SDL_Event& event, int windowWidth, int windowHeight) {
    const float height = static_cast<float>(windowHeight);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) return true;
            const int code = MapKey(event.key.keysym.sym);
            if (code != KeyCode::kNone) Input::FeedKey(code, event.type == SDL_KEYDOWN, InputFeed::Device);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers arrive as touches
            // Screen y grows downwards; positive "Mouse Y" looks up.
            Input::FeedMouseDelta({static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
            Input::FeedPointer({static_cast<float>(event.motion.x), height - static_cast<float>(event.motion.y)});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            int code = KeyCode::kNone;
            if (event.button.button == SDL_BUTTON_LEFT) code = KeyCode::kMouse0;
            else if (event.button.button == SDL_BUTTON_RIGHT) code = KeyCode::kMouse1;
            else if (event.button.button == SDL_BUTTON_MIDDLE) code = KeyCode::kMouse2;
            Input::FeedPointer({static_cast<float>(event.button.x), height - static_cast<float>(event.button.y)});
            if (code != KeyCode::kNone) Input::FeedKey(code, event.type == SDL_MOUSEBUTTONDOWN, InputFeed::Device);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 position{event.tfinger.x * static_cast<float>(windowWidth),
                                   (1.0f - event.tfinger.y) * height};
            const TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                                    : TouchPhase::Moved;
            Input::FeedTouch(static_cast<int>(event.tfinger.fingerId), position, phase);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) controllers_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* c = SDL_GameControllerFromInstanceID(event.cdevice.which);
            auto it = std::find(controllers_.begin(), controllers_.end(), static_cast<void*>(c));
            if (it != controllers_.end()) {
                SDL_GameControllerClose(c);
                controllers_.erase(it);
            }
            // A pulled pad must not leave keys held or sticks deflected.
            Input::ReleaseAll(InputFeed::Gamepad);
            rightTriggerDown_ = leftTriggerDown_ = false;
            leftX_ = leftY_ = rightX_ = rightY_ = 0.0f;
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            OnAxis(event.caxis.axis, static_cast<float>(event.caxis.value) / kAxisFullScale);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSTICK) {
                Input::FeedButton("Fire1", down, InputFeed::Gamepad);
                return true;
            }
            const int code = MapControllerButton(event.cbutton.button);
            if (code != KeyCode::kNone) Input::FeedKey(code, down, InputFeed::Gamepad);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Input::ReleaseAll(InputFeed::Device);
                return true;
            }
            return false;
        default: return false;
    }
}

void SdlInputSource::ApplyCursorLock() {
    const bool locked = Input::CursorLocked();
    if (locked == cursorLockApplied_) return;
    cursorLockApplied_ = locked;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(locked ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace vl
