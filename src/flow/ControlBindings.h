// The game's remappable actions and their stored bindings. Each action keeps two text keys in the
// preferences, "BindKey" + its id and "BindPad" + its id, holding the input's name ("Space",
// "Pad A"); an absent key is the default, so a fresh store plays exactly as before.
#pragma once

#include <string>
#include <string_view>

#include "platform/input/InputBindings.h"

namespace vl::controls {

// The key suffix of an action: its name without spaces or slashes ("Crouch / slide" -> "Crouchslide").
[[nodiscard]] std::string StoredId(std::string_view action);
[[nodiscard]] std::string KeyPref(std::string_view action);
[[nodiscard]] std::string PadPref(std::string_view action);

// Defines every action the game reads (move, look, jump, crouch, fire, reload, secondary, ability, melee,
// bash, disarm, slow motion, inventory, pause) at its default inputs.
void DefineActions();
// Defines the actions and applies the stored bindings. A stored name that is no input of that
// device reads as the default with one warning naming the action and the text.
void LoadStored();
// Binds and stores at once; a swapped action is stored too. False when the input does not fit.
bool StoreKey(std::string_view action, int key, std::string* swappedWith = nullptr);
bool StorePad(std::string_view action, PadInput pad, std::string* swappedWith = nullptr);
// Every action back to its default inputs; the stored keys are removed.
void ResetToDefaults();

}  // namespace vl::controls
