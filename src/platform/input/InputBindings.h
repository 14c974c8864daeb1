// Player remapping between the devices and the key codes game code reads. The game defines its
// actions (a code, a keyboard-or-mouse input and a gamepad input each); the device sources ask the
// table which code a physical key, mouse button or pad button stands for, so a rebound key emits
// the same code the default one did and game code and scripted input keep speaking codes.
//
// A physical input no action is bound to passes through as it always did (menu keys, arrows, the
// pad's extra shoulder), unless its code belongs to an action that was rebound away from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace vl {

// The pad's inputs by their place on a standard controller; the sticks only bind to stick actions.
enum class PadInput {
    None,
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    Back,
    Start,
    LeftStickClick,
    RightStickClick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStick,
    RightStick,
    Count
};

enum class BindingDevice { KeyboardMouse, Gamepad };

// What a stick action does with its stick.
enum class StickRole { None, Move, Look };

struct ActionBinding {
    std::string name;       // shown on the controls screen, used in stored keys ("Jump")
    int code = KeyCode::kNone;  // the code game code reads; kNone for stick actions
    StickRole stick = StickRole::None;
    int key = KeyCode::kNone;  // keyboard key or mouse button (kMouse1, kMouse2); kNone when unbound
    PadInput pad = PadInput::None;
    int defaultKey = KeyCode::kNone;
    PadInput defaultPad = PadInput::None;
    bool keyFixed = false;  // the keyboard side cannot be rebound (mouse look)
};

class InputBindings {
public:
    // Adds an action or replaces the one of the same name, at its defaults.
    static void Define(ActionBinding action);
    static void Clear();
    [[nodiscard]] static const std::vector<ActionBinding>& Actions();
    [[nodiscard]] static const ActionBinding* Find(std::string_view name);

    // Binds one side of an action. An input another action holds on that side is handed over and
    // that action takes this one's previous input (a swap); returns the other action's name, or
    // empty. False when the input does not fit the action (a stick on a button, a key on mouse look).
    static bool BindKey(std::string_view action, int key, std::string* swappedWith = nullptr);
    static bool BindPad(std::string_view action, PadInput pad, std::string* swappedWith = nullptr);
    static void ResetToDefaults();
    // Actions whose inputs collide on one side (only after a table was edited by hand).
    [[nodiscard]] static std::vector<std::string> Conflicts();

    // Device side: the code a physical input emits now, kNone when it emits nothing.
    // `legacyCode` is what the input emitted before any remapping.
    [[nodiscard]] static int CodeForKey(int physicalKey);
    [[nodiscard]] static int CodeForPad(PadInput pad, int legacyCode);
    [[nodiscard]] static StickRole RoleOfStick(PadInput stick);

    // Names used on screen and in storage ("Space", "X", "Mouse right", "Pad A", "Left stick").
    [[nodiscard]] static std::string KeyName(int key);
    [[nodiscard]] static std::string PadName(PadInput pad);
    [[nodiscard]] static std::optional<int> ParseKey(std::string_view name);
    [[nodiscard]] static std::optional<PadInput> ParsePad(std::string_view name);
    [[nodiscard]] static bool IsStick(PadInput pad) { return pad == PadInput::LeftStick || pad == PadInput::RightStick; }

    // Listening for the next physical input (the controls screen's "press a key"): while on, the
    // sources report inputs here instead of feeding them.
    static void BeginCapture();
    static void CancelCapture();
    [[nodiscard]] static bool Capturing();
    static void Offer(BindingDevice device, int key, PadInput pad);
    // The captured input, once; cleared by the read.
    struct Captured {
        BindingDevice device = BindingDevice::KeyboardMouse;
        int key = KeyCode::kNone;
        PadInput pad = PadInput::None;
    };
    [[nodiscard]] static std::optional<Captured> TakeCaptured();
};

}  // namespace vl
