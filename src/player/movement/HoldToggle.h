// The player's hold-or-toggle choices for crouching and for the scope, kept in the preferences.
// Toggle works in the input layer (Input::SetToggle), so the code that reads the keys is unchanged.
#pragma once

namespace vl {

struct HoldToggle {
    static constexpr const char* kCrouchKey = "CrouchToggle";  // 1 toggle, 0 hold (default)
    static constexpr const char* kScopeKey = "ScopeToggle";    // 1 toggle, 0 hold (default)

    [[nodiscard]] static bool CrouchToggles();
    [[nodiscard]] static bool ScopeToggles();
    static void Store(const char* key, bool toggle);
    // Puts the crouch key in the stored mode; the scope follows the equipped scoped gun.
    static void ApplyCrouch();
};

}  // namespace vl
