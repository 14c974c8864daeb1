/*
 * Stores the two choices as 0 or 1 and hands the crouch one to the input layer.
 */
#include "player/movement/HoldToggle.h"

#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace vl {

bool HoldToggle::CrouchToggles() { return Prefs::GetInt(kCrouchKey) == 1; }
bool HoldToggle::ScopeToggles() { return Prefs::GetInt(kScopeKey) == 1; }

void HoldToggle::Store(const char* key, bool toggle) {
    Prefs::SetInt(key, toggle ? 1 : 0);
    // Runs after the write because it reads the preference back.
    ApplyCrouch();
}

void HoldToggle::ApplyCrouch() { Input::SetToggle(KeyCode::kC, CrouchToggles()); }

}  // namespace vl
