/*
 * Builds the table of remappable actions in InputBindings and keeps it in step with the
 * preferences. LoadStored defines the defaults first and then lays the stored names over them.
 * StoreKey and StorePad go the other way: they bind in the table, then write the action and
 * whichever action it swapped with. The table is the shared state, and preferences are written
 * from it only after a bind has succeeded, so a refused input is not saved.
 */
#include "flow/ControlBindings.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace vl::controls {

namespace {

// The code is what identifies the action to the game's input reads, while key and pad are only the
// default inputs for it. Most entries pass the same value for code and key, but rebinding is about
// the latter.
ActionBinding Action(const char* name, int code, int key, PadInput pad) {
    ActionBinding a;
    a.name = name;
    a.code = code;
    a.defaultKey = key;
    a.defaultPad = pad;
    return a;
}

// A stick entry has no key code of its own; its role tells Store and LoadStored to leave the key
// preference alone and handle only the pad.
ActionBinding Stick(const char* name, StickRole role, int key, PadInput pad, bool keyFixed) {
    ActionBinding a = Action(name, KeyCode::kNone, key, pad);
    a.stick = role;
    a.keyFixed = keyFixed;
    return a;
}

// Every scene start reads the table again; a bad entry is reported once per run.
void Warn(std::string_view action, const std::string& text) {
    static std::vector<std::string> warned;
    // Action and text together form the entry, so the same bad text under two actions is reported
    // for both, and a different bad text for one action is reported again.
    const std::string entry = std::string(action) + '\n' + text;
    if (std::find(warned.begin(), warned.end(), entry) != warned.end()) return;
    warned.push_back(entry);
    Log::Warn("Controls: the stored binding " + Log::Quote(text) + " of " + std::string(action) +
              " names no input of that device; the default is used");
}

// Writes the action's current key and pad together, so changing one also stores the other, even if
// it is still the default.
void Store(const ActionBinding& a) {
    if (a.stick == StickRole::None) Prefs::SetString(KeyPref(a.name), InputBindings::KeyName(a.key));
    Prefs::SetString(PadPref(a.name), InputBindings::PadName(a.pad));
}

// Looks both actions up after the bind, so the entries hold their new inputs. Leaving out the
// swapped one would bring its old input back at the next load, in conflict with the new binding.
void StoreWithSwap(std::string_view action, const std::string& swapped) {
    if (const ActionBinding* a = InputBindings::Find(action)) Store(*a);
    if (!swapped.empty())
        if (const ActionBinding* b = InputBindings::Find(swapped)) Store(*b);
}

}  // namespace

// The id becomes part of a preference name, so renaming an action in DefineActions orphans the
// player's stored binding. "Slow motion" gives "Slowmotion", hence "BindKeySlowmotion".
std::string StoredId(std::string_view action) {
    std::string id;
    for (char c : action)
        if (c != ' ' && c != '/') id += c;
    return id;
}

std::string KeyPref(std::string_view action) { return "BindKey" + StoredId(action); }
std::string PadPref(std::string_view action) { return "BindPad" + StoredId(action); }

void DefineActions() {
    // Emptied first, so that LoadStored can run at every scene start without defining the actions
    // twice.
    InputBindings::Clear();
    InputBindings::Define(Action("Move forward", KeyCode::kW, KeyCode::kW, PadInput::None));
    InputBindings::Define(Action("Move back", KeyCode::kS, KeyCode::kS, PadInput::None));
    InputBindings::Define(Action("Move left", KeyCode::kA, KeyCode::kA, PadInput::None));
    InputBindings::Define(Action("Move right", KeyCode::kD, KeyCode::kD, PadInput::None));
    // Walking has four key actions above and this separate stick entry, so the stick is bound
    // apart from the keys.
    InputBindings::Define(Stick("Move", StickRole::Move, KeyCode::kNone, PadInput::LeftStick, true));
    InputBindings::Define(Stick("Look", StickRole::Look, KeyCode::kNone, PadInput::RightStick, true));
    InputBindings::Define(Action("Jump", KeyCode::kSpace, KeyCode::kSpace, PadInput::A));
    InputBindings::Define(Action("Crouch / slide", KeyCode::kC, KeyCode::kC, PadInput::B));
    InputBindings::Define(Action("Fire", KeyCode::kG, KeyCode::kG, PadInput::RightTrigger));
    InputBindings::Define(Action("Reload", KeyCode::kR, KeyCode::kR, PadInput::X));
    InputBindings::Define(Action("Secondary", KeyCode::kF, KeyCode::kF, PadInput::LeftTrigger));
    InputBindings::Define(Action("Ability", KeyCode::kE, KeyCode::kE, PadInput::Y));
    // The attack button reads the right mouse button's code, whatever emits it.
    InputBindings::Define(Action("Melee", KeyCode::kMouse1, KeyCode::kMouse1, PadInput::LeftShoulder));
    InputBindings::Define(Action("Bash", KeyCode::kV, KeyCode::kV, PadInput::LeftStickClick));
    InputBindings::Define(Action("Disarm", KeyCode::kX, KeyCode::kX, PadInput::RightStickClick));
    InputBindings::Define(Action("Slow motion", KeyCode::kQ, KeyCode::kQ, PadInput::RightShoulder));
    InputBindings::Define(Action("Inventory", KeyCode::kZ, KeyCode::kZ, PadInput::Back));
    InputBindings::Define(Action("Pause", KeyCode::kEscape, KeyCode::kEscape, PadInput::Start));
}

void LoadStored() {
    DefineActions();
    // Copies: binding may swap entries of the table being walked.
    const std::vector<ActionBinding> actions = InputBindings::Actions();
    for (const ActionBinding& a : actions) {
        if (a.stick == StickRole::None && Prefs::HasKey(KeyPref(a.name))) {
            const std::string text = Prefs::GetString(KeyPref(a.name));
            // A lone "-" stands for an action with no key and is handled before parsing, so it
            // does not count as a bad name.
            const std::optional<int> key = text == "-" ? std::optional<int>(KeyCode::kNone) : InputBindings::ParseKey(text);
            if (!key) Warn(a.name, text);
            else if (*key != a.defaultKey && !InputBindings::BindKey(a.name, *key)) Warn(a.name, text);
        }
        // Sticks are included here, unlike in the key branch. A name that parses can still be
        // refused by BindPad, which gives the same warning as an unknown name.
        if (Prefs::HasKey(PadPref(a.name))) {
            const std::string text = Prefs::GetString(PadPref(a.name));
            const std::optional<PadInput> pad = InputBindings::ParsePad(text);
            if (!pad) Warn(a.name, text);
            else if (*pad != a.defaultPad && !InputBindings::BindPad(a.name, *pad)) Warn(a.name, text);
        }
    }
}

// A refused bind returns before the store or swappedWith is touched. After a successful bind
// without a swap, swappedWith receives an empty string, so the caller can test it for empty.
bool StoreKey(std::string_view action, int key, std::string* swappedWith) {
    std::string swapped;
    if (!InputBindings::BindKey(action, key, &swapped)) return false;
    StoreWithSwap(action, swapped);
    if (swappedWith != nullptr) *swappedWith = swapped;
    return true;
}

bool StorePad(std::string_view action, PadInput pad, std::string* swappedWith) {
    std::string swapped;
    if (!InputBindings::BindPad(action, pad, &swapped)) return false;
    StoreWithSwap(action, swapped);
    if (swappedWith != nullptr) *swappedWith = swapped;
    return true;
}

// Deletes the preferences instead of writing the defaults into them, because an absent key already
// reads as the default. Both names are deleted for every action, sticks included.
void ResetToDefaults() {
    InputBindings::ResetToDefaults();
    for (const ActionBinding& a : InputBindings::Actions()) {
        Prefs::DeleteKey(KeyPref(a.name));
        Prefs::DeleteKey(PadPref(a.name));
    }
}

}  // namespace vl::controls
