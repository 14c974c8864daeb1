// Whether this run's changes to settings and progress will be lost, so the menu can tell the player.
#pragma once

namespace vl {

class SaveNotice {
public:
    // Called by the store when something the player changes can no longer reach the disk.
    static void Raise();
    [[nodiscard]] static bool Raised();
    // True the first time it is called after Raise(): the player is told once per run.
    [[nodiscard]] static bool TakeForDisplay();
    // Forgets everything (tests, a changed data folder).
    static void Reset();
};

}  // namespace vl
