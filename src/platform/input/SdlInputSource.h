// Turns the window's SDL events into input feeds: keyboard, mouse, touch fingers and game
// controllers.
//
// Keys, mouse buttons and pad buttons go through the player's remapping (InputBindings); while
// the controls screen listens for an input, the next one is offered there instead of fed.
//
// Default game controller mapping (SDL's standard layout):
//   left stick -> "Horizontal" / "Vertical"; right stick -> "Mouse X" / "Mouse Y" and
//   "Horizontal1" / "Vertical1"; d-pad -> arrow keys;
//   A -> 32 Space, B -> 99 C, X -> 114 R, Y -> 101 E, right trigger -> 103 G,
//   left trigger and left shoulder -> 102 F, right shoulder -> 113 Q, back -> 122 Z,
//   start -> 27 Escape, right stick click -> button "Fire1".
#pragma once

#include <array>
#include <vector>

#include "platform/input/InputBindings.h"
#include "platform/input/KeyCode.h"

union SDL_Event;

namespace vl {

// The kind of device an event came from; None for events that are not a player's input.
enum class InputDevice { None, Keyboard, Mouse, Touch, Gamepad };

class SdlInputSource {
public:
    static constexpr float kStickDeadZone = 0.2f;     // of full deflection
    static constexpr float kTriggerPressed = 0.5f;    // trigger travel that counts as a press
    static constexpr float kTriggerReleased = 0.3f;   // hysteresis so a resting finger does not flicker

    SdlInputSource() = default;
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Feeds one event; false when it was not an input event. windowWidth/Height convert SDL's
    // top-left, normalized finger coordinates to window pixels with the origin bottom-left.
    bool Handle(const SDL_Event& event, int windowWidth, int windowHeight);
    // Applies the cursor lock requested through Input (relative mouse mode); call once per frame.
    void ApplyCursorLock();
    // Asks the window for typed text (and a phone for its keyboard) only while a text field is edited.
    void ApplyTextInput(bool editing);

    // Mouse events SDL synthesizes from touches count as Touch; stick and trigger movement inside
    // the dead zone as None, so a resting pad does not claim to be in use.
    [[nodiscard]] static InputDevice DeviceOf(const SDL_Event& event);
    // Maps a keyboard key (SDL_Keycode) to a key code; KeyCode::kNone when unmapped.
    [[nodiscard]] static int MapKey(int sdlKeycode);
    // Maps a controller button (SDL_GameControllerButton) to a key code; kNone when it has none.
    [[nodiscard]] static int MapControllerButton(int sdlButton);
    // The pad input a controller button (SDL_GameControllerButton) is; PadInput::None when unknown.
    [[nodiscard]] static PadInput PadOf(int sdlButton);

private:
    void OnAxis(int axis, float value);
    void OnStick(PadInput stick, float x, float y);
    void OnKey(int physicalKey, bool down);
    void OnPad(PadInput pad, int legacyCode, bool down);
    void ReleaseGamepad();

    // The code each held input emitted when it went down, so its release reaches the same code
    // even if the binding changed meanwhile.
    std::array<int, KeyCode::kMaxCode + 1> keyEmitted_{};
    std::array<int, static_cast<int>(PadInput::Count)> padEmitted_{};
    bool fire1FromPad_ = false;

    std::vector<void*> controllers_;  // SDL_GameController handles opened by this source
    float leftX_ = 0.0f, leftY_ = 0.0f, rightX_ = 0.0f, rightY_ = 0.0f;
    bool rightTriggerDown_ = false;
    bool leftTriggerDown_ = false;
    bool cursorLockApplied_ = false;
    int textInputApplied_ = -1;  // -1: not yet applied, else whether text input is on
};

}  // namespace vl
