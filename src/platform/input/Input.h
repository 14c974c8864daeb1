// The input facade game code reads: named axes (smoothed and raw), named buttons, keys by code
// (held, pressed this frame, released this frame), the pointer, touches and the cursor lock.
//
// Sources feed it between frames: the window's devices (SdlInputSource), the on-screen controls
// (SetVirtualAxis / SetVirtualKey / SetVirtualButton) and scripted runs (ScriptedInputSource).
// The Input-phase update (Install) folds everything into this frame's state once, so edges are
// exact per frame: a key pressed and released between two frames is held for one frame with its
// KeyDown, and reports its KeyUp on the next frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace vl {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // window pixels, origin bottom-left
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

struct PointerState {
    Vector2 position;  // window pixels, origin bottom-left
    Vector2 delta;     // movement since the previous frame, pixels
    bool down = false;       // primary button held
    bool pressed = false;    // went down this frame
    bool released = false;   // went up this frame
};

// Where a key, button or axis value comes from; each source holds its own level and the frame
// sees their union (keys, buttons) or the value of largest magnitude (axes).
enum class InputFeed { Device, Gamepad, Virtual, Scripted, Count };

// A named axis. Keys drive a value that moves towards -1/0/1 at `sensitivity` units per second,
// falls back at `gravity`, and (with snap) jumps to 0 when the opposite key is pressed. Analog
// values (sticks, on-screen joysticks, scripts) below deadZone read 0 and are passed through
// unsmoothed, as is the mouse delta scaled by mouseScale.
struct AxisDefinition {
    std::string name;
    int positiveKey = KeyCode::kNone;
    int negativeKey = KeyCode::kNone;
    int altPositiveKey = KeyCode::kNone;
    int altNegativeKey = KeyCode::kNone;
    float gravity = 3.0f;       // units/s back to 0 with no key held
    float sensitivity = 3.0f;   // units/s towards the keys' target
    float deadZone = 0.001f;    // analog magnitude that reads as 0
    bool snap = true;
    int mouseAxis = -1;         // 0: mouse x delta, 1: mouse y delta, -1: none
    float mouseScale = 0.1f;    // axis units per pixel of mouse movement
};

class Input {
public:
    // Game side.
    [[nodiscard]] static float Axis(std::string_view name);
    [[nodiscard]] static float AxisRaw(std::string_view name);
    [[nodiscard]] static bool Key(int code);
    [[nodiscard]] static bool KeyDown(int code);
    [[nodiscard]] static bool KeyUp(int code);
    [[nodiscard]] static bool Button(std::string_view name);
    [[nodiscard]] static bool ButtonDown(std::string_view name);
    [[nodiscard]] static bool ButtonUp(std::string_view name);
    [[nodiscard]] static bool MouseButton(int button);  // 0 primary, 1 secondary, 2 middle
    [[nodiscard]] static bool MouseButtonDown(int button);
    [[nodiscard]] static bool MouseButtonUp(int button);
    [[nodiscard]] static const PointerState& Pointer();
    // Wheel notches turned this frame; positive scrolls up (away from the player).
    [[nodiscard]] static float Wheel();
    // Text typed this frame (UTF-8), as the keyboard or the on-screen keyboard composed it.
    [[nodiscard]] static const std::string& TypedText();
    [[nodiscard]] static const std::vector<Touch>& Touches();
    [[nodiscard]] static int TouchCount();
    static void SetCursorLocked(bool locked);  // locked also hides the cursor
    [[nodiscard]] static bool CursorLocked();
    [[nodiscard]] static bool CursorVisible();

    // On-screen controls: levels that hold until changed; call every frame or on change.
    static void SetVirtualAxis(std::string_view name, float value);
    static void SetVirtualKey(int code, bool down);
    static void SetVirtualButton(std::string_view name, bool down);

    // Source side: raw feeds folded in at the next Input-phase update.
    static void FeedKey(int code, bool down, InputFeed feed = InputFeed::Device);
    static void FeedButton(std::string_view name, bool down, InputFeed feed);
    static void FeedAxis(std::string_view name, float value, InputFeed feed);  // a level
    static void FeedMouseDelta(Vector2 pixels);  // accumulates until the next update
    static void FeedPointer(Vector2 position);
    static void FeedWheel(float notches);  // accumulates until the next update
    static void FeedText(std::string_view utf8);  // accumulates until the next update
    static void FeedTouch(int fingerId, Vector2 position, TouchPhase phase);
    // Releases every key, button and axis level of one source (a lost window focus, a removed pad).
    static void ReleaseAll(InputFeed feed);

    // Toggle mode of one code (a player's hold-or-toggle choice): each press of whatever drives the
    // code flips it between held and released, so game code reading Key(code) sees a latched hold.
    // Switching it off releases a latched code unless it is really held.
    static void SetToggle(int code, bool toggle);
    [[nodiscard]] static bool IsToggle(int code);

    // Axis and button tables; defaults are set by Reset.
    static void DefineAxis(AxisDefinition axis);
    static void DefineButton(std::string name, std::vector<int> keys);
    [[nodiscard]] static const AxisDefinition* FindAxis(std::string_view name);

    // Registers the Input-phase update on the engine (once per engine).
    static void Install(Engine& engine);
    // Folds the feeds into this frame's state; the Input phase calls it once per frame.
    static void Update(float unscaledDelta);
    // Called at the start of every update (before feeds are folded), for sources that poll.
    static int AddPollHook(std::function<void()> hook);
    static void RemovePollHook(int id);
    // Back to the default tables with nothing held (tests, a fresh engine).
    static void Reset();
    [[nodiscard]] static int FrameCount();  // updates since Reset
};

}  // namespace vl
