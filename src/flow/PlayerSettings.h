// The player's sound, display and accessibility choices, each stored in the preferences the moment
// it changes and applied to the platform whenever a scene starts. Absent keys give the defaults,
// which play as the game always did: full volumes, mute on focus loss, 60 pictures a second with
// vsync, no captions, the standard colours, hold to crouch and to scope.
#pragma once

#include <array>
#include <string_view>

namespace vl {

enum class ColourScheme { Standard, Protan, Deutan, Tritan };

struct PlayerSettings {
    // Integer keys; volumes in percent 0..100 (default 100).
    static constexpr const char* kMasterVolumeKey = "VolumeMaster";
    static constexpr const char* kMusicVolumeKey = "VolumeMusic";
    static constexpr const char* kEffectsVolumeKey = "VolumeEffects";
    static constexpr const char* kInterfaceVolumeKey = "VolumeInterface";
    static constexpr const char* kMuteOnFocusLossKey = "MuteOnFocusLoss";  // 1 (default) or 0
    static constexpr const char* kFrameCapKey = "FrameCap";  // 30, 60 (default), 120 or 0 (unlimited)
    static constexpr const char* kVsyncKey = "Vsync";        // 1 (default) or 0
    // 1 (default): the pause menu holds the world; 0: it only shows the menu.
    static constexpr const char* kPauseStopsTheGameKey = "PauseStopsTheGame";
    // Text key: "Standard" (default), "Protan", "Deutan" or "Tritan".
    static constexpr const char* kColourSchemeKey = "ColourScheme";

    static constexpr int kDefaultFrameCap = 60;
    static constexpr std::array<int, 4> kFrameCaps = {30, 60, 120, 0};

    [[nodiscard]] static int VolumePercent(const char* key);  // clamped to 0..100
    static void StoreVolumePercent(const char* key, int percent);
    [[nodiscard]] static bool MuteOnFocusLoss();
    static void StoreMuteOnFocusLoss(bool mute);
    // A stored cap that is not one of kFrameCaps reads as the default.
    [[nodiscard]] static int FrameCap();
    static void StoreFrameCap(int cap);
    [[nodiscard]] static bool Vsync();
    static void StoreVsync(bool vsync);
    [[nodiscard]] static bool PauseStopsTheGame();
    static void StorePauseStopsTheGame(bool stops);
    [[nodiscard]] static ColourScheme Scheme();
    static void StoreScheme(ColourScheme scheme);
    [[nodiscard]] static std::string_view SchemeName(ColourScheme scheme);

    // Volumes and focus mute to the mixer, cap and vsync to the window, the control bindings and
    // the crouch mode to the input layer.
    static void ApplyAll();
    static void ApplySound();
    static void ApplyDisplay();
};

}  // namespace vl
