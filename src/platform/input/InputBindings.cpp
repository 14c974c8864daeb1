/*
 * Keeps a table of actions and uses it to translate physical keys and pad inputs into the codes
 * game code reads. Actions are defined first and then edited by binding, which swaps inputs
 * between actions instead of letting them share one. Code lookups scan in definition order and the
 * first match decides. Beside the table sits a one-shot capture: the first input offered while
 * listening is stored and ends the listening, and taking it empties the slot. Both live in one
 * static State, so clearing the actions also abandons a capture.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vl {

namespace {

struct State {
    std::vector<ActionBinding> actions;
    // Not true while captured holds a value: starting a capture empties the result, and Offer
    // stops the listening before storing one.
    bool capturing = false;
    std::optional<InputBindings::Captured> captured;
};

State& S() {
    static State state;
    return state;
}

ActionBinding* FindMutable(std::string_view name) {
    for (ActionBinding& a : S().actions)
        if (a.name == name) return &a;
    return nullptr;
}

struct NamedKey {
    int code;
    const char* name;
};

// Serves both as the name table and as the list of what may be bound, so a row added here makes
// its key bindable, printable and parseable at once.
constexpr NamedKey kNamedKeys[] = {
    {KeyCode::kSpace, "Space"},          {KeyCode::kReturn, "Return"},
    {KeyCode::kEscape, "Escape"},        {KeyCode::kTab, "Tab"},
    {KeyCode::kBackspace, "Backspace"},  {KeyCode::kDelete, "Delete"},
    {KeyCode::kUpArrow, "Up"},           {KeyCode::kDownArrow, "Down"},
    {KeyCode::kLeftArrow, "Left"},       {KeyCode::kRightArrow, "Right"},
    {KeyCode::kLeftShift, "Left shift"}, {KeyCode::kRightShift, "Right shift"},
    {KeyCode::kLeftControl, "Left ctrl"}, {KeyCode::kRightControl, "Right ctrl"},
    {KeyCode::kLeftAlt, "Left alt"},     {KeyCode::kRightAlt, "Right alt"},
    {KeyCode::kMouse1, "Mouse right"},   {KeyCode::kMouse2, "Mouse middle"},
};

constexpr int kFunctionKeys = 12;

// Indexed by the enum value, so the order has to follow PadInput. Too many names fail to compile,
// but a missing one leaves a null pointer for PadName and ParsePad to read.
constexpr std::array<const char*, static_cast<int>(PadInput::Count)> kPadNames = {
    "",           "Pad A",       "Pad B",       "Pad X",         "Pad Y",       "Pad LB",    "Pad RB",
    "Pad LT",     "Pad RT",      "Pad Back",    "Pad Start",     "Pad L3",      "Pad R3",    "Pad up",
    "Pad down",   "Pad left",    "Pad right",   "Left stick",    "Right stick"};

// Keys a player may bind: every named one, letters and digits. Mouse0 stays the pointer's and the
// aiming trigger's, so menus can always be clicked.
bool Bindable(int key) {
    if ((key >= KeyCode::kA && key <= KeyCode::kZ) || (key >= KeyCode::kAlpha0 && key <= KeyCode::kAlpha0 + 9)) return true;
    if (key >= KeyCode::kF1 && key < KeyCode::kF1 + kFunctionKeys) return key != KeyCode::kF1;  // F1: inspector
    return std::any_of(std::begin(kNamedKeys), std::end(kNamedKeys), [key](const NamedKey& n) { return n.code == key; });
}

}  // namespace

void InputBindings::Define(ActionBinding action) {
    // Whatever the caller put in key and pad is overwritten, so defining an action again also
    // undoes a rebind.
    action.key = action.defaultKey;
    action.pad = action.defaultPad;
    if (ActionBinding* existing = FindMutable(action.name)) {
        *existing = std::move(action);
        return;
    }
    S().actions.push_back(std::move(action));
}

void InputBindings::Clear() { S() = State{}; }

const std::vector<ActionBinding>& InputBindings::Actions() { return S().actions; }

const ActionBinding* InputBindings::Find(std::string_view name) { return FindMutable(name); }

bool InputBindings::BindKey(std::string_view action, int key, std::string* swappedWith) {
    // Cleared before the checks, so the caller gets an empty name on failure too.
    if (swappedWith != nullptr) swappedWith->clear();
    ActionBinding* a = FindMutable(action);
    if (a == nullptr || a->keyFixed || a->stick != StickRole::None || !Bindable(key)) return false;
    for (ActionBinding& other : S().actions) {
        if (&other == a || other.key != key) continue;
        // Needs the old a->key, which is why that changes only after the loop. If Jump is on Space
        // and Crouch on Left ctrl, binding Jump to Left ctrl puts Crouch on Space; had Jump been
        // unbound, Crouch would end up unbound.
        other.key = a->key;
        if (swappedWith != nullptr) *swappedWith = other.name;
    }
    a->key = key;
    return true;
}

bool InputBindings::BindPad(std::string_view action, PadInput pad, std::string* swappedWith) {
    if (swappedWith != nullptr) swappedWith->clear();
    ActionBinding* a = FindMutable(action);
    if (a == nullptr || pad == PadInput::None || pad == PadInput::Count) return false;
    // Rejects both mismatches: a stick for a button action and a button for a stick action.
    if (IsStick(pad) != (a->stick != StickRole::None)) return false;
    for (ActionBinding& other : S().actions) {
        if (&other == a || other.pad != pad) continue;
        other.pad = a->pad;
        if (swappedWith != nullptr) *swappedWith = other.name;
    }
    a->pad = pad;
    return true;
}

void InputBindings::ResetToDefaults() {
    for (ActionBinding& a : S().actions) {
        a.key = a.defaultKey;
        a.pad = a.defaultPad;
    }
}

// Both partners of a collision are listed, each once. Unbound sides are ignored, or two unbound
// actions would count as sharing an input.
std::vector<std::string> InputBindings::Conflicts() {
    std::vector<std::string> out;
    const auto& actions = S().actions;
    for (std::size_t i = 0; i < actions.size(); ++i)
        for (std::size_t j = 0; j < actions.size(); ++j) {
            if (i == j) continue;
            const bool keys = actions[i].key != KeyCode::kNone && actions[i].key == actions[j].key;
            const bool pads = actions[i].pad != PadInput::None && actions[i].pad == actions[j].pad;
            if (keys || pads) {
                out.push_back(actions[i].name);
                break;
            }
        }
    return out;
}

// With Jump's code and default key both Space, rebinding it to F makes F return Space. Space
// itself then finds no action bound to it, and the second loop silences it; without that loop it
// would still jump.
int InputBindings::CodeForKey(int physicalKey) {
    if (physicalKey == KeyCode::kNone) return KeyCode::kNone;
    for (const ActionBinding& a : S().actions)
        if (a.key == physicalKey && a.code != KeyCode::kNone) return a.code;
    // Unbound: its own code, unless that code now answers to another key.
    for (const ActionBinding& a : S().actions)
        if (a.code == physicalKey && a.key != a.defaultKey) return KeyCode::kNone;
    return physicalKey;
}

// Suppose an action's code comes from both shoulders and its default is the right one. While it
// stays there, the left shoulder passes its legacy code through; once the action moves to X, X
// emits the code and both shoulders emit nothing.
int InputBindings::CodeForPad(PadInput pad, int legacyCode) {
    if (pad == PadInput::None) return KeyCode::kNone;
    for (const ActionBinding& a : S().actions)
        if (a.pad == pad && a.code != KeyCode::kNone) return a.code;
    for (const ActionBinding& a : S().actions) {
        if (a.code == KeyCode::kNone || a.code != legacyCode) continue;
        // A second default input of an action (both shoulders) keeps working until it is rebound.
        if (a.pad != a.defaultPad || a.defaultPad == pad) return KeyCode::kNone;
    }
    return legacyCode;
}

StickRole InputBindings::RoleOfStick(PadInput stick) {
    for (const ActionBinding& a : S().actions)
        if (a.pad == stick && a.stick != StickRole::None) return a.stick;
    // With no actions at all the sticks keep fixed roles; once there are some, an unbound stick
    // has none.
    if (S().actions.empty()) return stick == PadInput::LeftStick ? StickRole::Move : StickRole::Look;
    return StickRole::None;
}

std::string InputBindings::KeyName(int key) {
    // Letter codes are lowercase characters and digit codes the characters themselves, so 'c'
    // prints as C and ParseKey maps C back.
    if (key >= KeyCode::kA && key <= KeyCode::kZ) return std::string(1, static_cast<char>(key - 'a' + 'A'));
    if (key >= KeyCode::kAlpha0 && key <= KeyCode::kAlpha0 + 9) return std::string(1, static_cast<char>(key));
    if (key >= KeyCode::kF1 && key < KeyCode::kF1 + kFunctionKeys) return "F" + std::to_string(key - KeyCode::kF1 + 1);
    for (const NamedKey& n : kNamedKeys)
        if (n.code == key) return n.name;
    // This name, the dash and the numbered fallback are for display only; ParseKey does not accept
    // them.
    if (key == KeyCode::kMouse0) return "Mouse left";
    return key == KeyCode::kNone ? "-" : "Key " + std::to_string(key);
}

std::string InputBindings::PadName(PadInput pad) {
    const int i = static_cast<int>(pad);
    if (pad == PadInput::None || i < 0 || i >= static_cast<int>(PadInput::Count)) return "-";
    return kPadNames[static_cast<std::size_t>(i)];
}

std::optional<int> InputBindings::ParseKey(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
        if (c >= '0' && c <= '9') return static_cast<int>(c);
        return std::nullopt;
    }
    // The Bindable test keeps F1 out, though KeyName can print it. F5 matches at f = 4 and gives
    // kF1 + 4.
    for (int f = 0; f < kFunctionKeys; ++f)
        if (name == "F" + std::to_string(f + 1) && Bindable(KeyCode::kF1 + f)) return KeyCode::kF1 + f;
    for (const NamedKey& n : kNamedKeys)
        if (name == n.name) return n.code;
    return std::nullopt;
}

std::optional<PadInput> InputBindings::ParsePad(std::string_view name) {
    for (int i = 1; i < static_cast<int>(PadInput::Count); ++i)
        if (name == kPadNames[static_cast<std::size_t>(i)]) return static_cast<PadInput>(i);
    return std::nullopt;
}

void InputBindings::BeginCapture() {
    S().capturing = true;
    S().captured.reset();
}

void InputBindings::CancelCapture() { S().capturing = false; }

bool InputBindings::Capturing() { return S().capturing; }

// Later inputs are ignored until the next BeginCapture. The input is stored unchecked; BindKey or
// BindPad decides whether it fits.
void InputBindings::Offer(BindingDevice device, int key, PadInput pad) {
    if (!S().capturing) return;
    S().capturing = false;
    S().captured = Captured{device, key, pad};
}

std::optional<InputBindings::Captured> InputBindings::TakeCaptured() {
    std::optional<Captured> out = S().captured;
    // Copying an optional leaves the source filled, so it is emptied by hand and a second take
    // returns nothing.
    S().captured.reset();
    return out;
}

}  // namespace vl
