/*
 * Lets the player choose an action and gives it the next key or pad input pressed. Listen starts a
 * capture, OnFrame polls it, and Apply stores the accepted input and redraws the cells. One
 * capture runs at a time, and listening_ holds the index of its action, or -1 for none; each path
 * that ends a capture has to put -1 back, or the screen would go on waiting. Cells belong to
 * actions by their position in the list.
 */
#include "flow/RemapOptions.h"

#include "flow/ControlBindings.h"
#include "flow/OptionsWidgets.h"
#include "platform/input/InputBindings.h"

namespace vl {

VL_OPERATIONS(RemapOptions, ListenKey, ListenPad, ResetDefaults)

namespace {

// Gives null for an index outside the list, so callers can pass on a button's number unchecked.
const ActionBinding* At(int index) {
    const auto& actions = InputBindings::Actions();
    return index >= 0 && index < static_cast<int>(actions.size()) ? &actions[static_cast<std::size_t>(index)] : nullptr;
}

std::string KeyCellText(const ActionBinding& a) {
    if (a.stick == StickRole::Look) return "Mouse";
    if (a.stick == StickRole::Move) return "Move keys";
    return InputBindings::KeyName(a.key);
}

}  // namespace

void RemapOptions::OnStart() {
    // Loads only into an empty list; bindings already in place are left as they are.
    if (InputBindings::Actions().empty()) controls::LoadStored();
    Show();
    Say("Choose an input to change it");
}

// Without this, a capture begun here would outlive the screen that asked for it.
void RemapOptions::OnDisable() {
    if (listening()) InputBindings::CancelCapture();
    listening_ = -1;
}

void RemapOptions::Say(const std::string& text) { optionswidgets::Write(status, text); }

void RemapOptions::Show() {
    const auto& actions = InputBindings::Actions();
    // New entries start unmarked, and marks already set are kept.
    changed_.resize(actions.size(), false);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const Color color = changed_[i] ? changedColor : normalColor;
        // There may be fewer cells than actions; an action beyond the last cell is simply not
        // shown.
        if (i < keyCells.size()) {
            optionswidgets::Write(keyCells[i], KeyCellText(actions[i]));
            if (Text* t = keyCells[i].Get()) t->color = color;
        }
        if (i < padCells.size()) {
            optionswidgets::Write(padCells[i], InputBindings::PadName(actions[i].pad));
            if (Text* t = padCells[i].Get()) t->color = color;
        }
    }
}

void RemapOptions::Listen(int action, bool pad) {
    const ActionBinding* a = At(action);
    if (a == nullptr) return;
    // A second choice while listening (a touch player with no keys) cancels.
    if (listening()) {
        InputBindings::CancelCapture();
        listening_ = -1;
        Say("Cancelled");
        return;
    }
    // Only the key side can be fixed; the pad side of the same action can still be changed.
    if (!pad && a->keyFixed) {
        Say(a->stick == StickRole::Look ? "The mouse always looks around" : "Move with the four move keys above");
        return;
    }
    listening_ = action;
    listeningPad_ = pad;
    InputBindings::BeginCapture();
    Say(std::string(pad ? "Press a pad button" : "Press a key or mouse button") + " for " + a->name +
        (pad && a->stick != StickRole::None ? " (move a stick)" : "") + "; Escape cancels");
}

void RemapOptions::ListenKey(int action) { Listen(action, false); }
void RemapOptions::ListenPad(int action) { Listen(action, true); }

void RemapOptions::OnFrame() {
    if (!listening()) return;
    const auto captured = InputBindings::TakeCaptured();
    if (!captured) {
        if (!InputBindings::Capturing()) listening_ = -1;  // cancelled elsewhere
        return;
    }
    // Tested before the device check, so Escape also cancels a wait for a pad button, and it can
    // never be bound from this screen.
    if (captured->device == BindingDevice::KeyboardMouse && captured->key == KeyCode::kEscape) {
        listening_ = -1;
        Say("Cancelled");
        return;
    }
    const bool padWanted = listeningPad_;
    if ((captured->device == BindingDevice::Gamepad) != padWanted) {
        InputBindings::BeginCapture();  // the other device: keep listening for the one asked
        return;
    }
    const int action = listening_;
    // Cleared before Apply, which may return early; the local copy still carries the action.
    listening_ = -1;
    Apply(action, padWanted, captured->key, static_cast<int>(captured->pad));
}

void RemapOptions::Apply(int action, bool pad, int key, int padInput) {
    const ActionBinding* a = At(action);
    if (a == nullptr) return;
    // Copied, so the later steps do not depend on a pointer into the list while the store call
    // changes bindings.
    const std::string name = a->name;
    std::string swapped;
    const bool ok = pad ? controls::StorePad(name, static_cast<PadInput>(padInput), &swapped)
                        : controls::StoreKey(name, key, &swapped);
    const std::string input = pad ? InputBindings::PadName(static_cast<PadInput>(padInput)) : InputBindings::KeyName(key);
    if (!ok) {
        Say(input + " cannot be used for " + name);
        return;
    }
    // Earlier marks go first, so only the latest change stands out.
    std::fill(changed_.begin(), changed_.end(), false);
    const auto& actions = InputBindings::Actions();
    for (std::size_t i = 0; i < actions.size() && i < changed_.size(); ++i)
        changed_[i] = actions[i].name == name || actions[i].name == swapped;
    Show();
    if (swapped.empty()) {
        Say(name + ": " + input);
    } else {
        // Looked up after the store, so it shows the input received in exchange. If Jump on Space
        // takes C from Crouch, the message says that Crouch now has Space, and both rows are
        // coloured.
        const ActionBinding* other = InputBindings::Find(swapped);
        const std::string old = other == nullptr ? "" : pad ? InputBindings::PadName(other->pad) : InputBindings::KeyName(other->key);
        Say(name + ": " + input + " - it was " + swapped + "'s, which now has " + old);
    }
}

void RemapOptions::ResetDefaults() {
    // Ends a pending capture first, so a late key press cannot alter the fresh defaults.
    if (listening()) InputBindings::CancelCapture();
    listening_ = -1;
    controls::ResetToDefaults();
    std::fill(changed_.begin(), changed_.end(), false);
    Show();
    Say("Every control is back to its default");
}

}  // namespace vl
