/*
 * Reads and writes the player's choices through the preferences and keeps no copy in memory.
 * Getters go back to the store and turn a missing or unknown value into a usable one. The sound
 * and display setters must store before they apply, because the apply functions read the whole
 * group back from the store.
 */
#include "flow/PlayerSettings.h"

#include <algorithm>
#include <string>

#include "flow/ControlBindings.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Application.h"
#include "platform/store/Prefs.h"
#include "player/movement/HoldToggle.h"

namespace vl {

namespace {

constexpr int kFullVolume = 100;
// Listed in the order of ColourScheme, whose value is the index here. These texts are also what is
// stored, so renaming one makes choices saved under the old name read as Standard.
constexpr std::array<std::string_view, 4> kSchemeNames = {"Standard", "Protan", "Deutan", "Tritan"};

float Gain(const char* key) { return static_cast<float>(PlayerSettings::VolumePercent(key)) / 100.0f; }

}  // namespace

// A stored 250 reads as 100, and -5 reads as 0.
int PlayerSettings::VolumePercent(const char* key) { return std::clamp(Prefs::GetInt(key, kFullVolume), 0, kFullVolume); }

void PlayerSettings::StoreVolumePercent(const char* key, int percent) {
    Prefs::SetInt(key, std::clamp(percent, 0, kFullVolume));
    ApplySound();
}

bool PlayerSettings::MuteOnFocusLoss() { return Prefs::GetInt(kMuteOnFocusLossKey, 1) != 0; }

void PlayerSettings::StoreMuteOnFocusLoss(bool mute) {
    Prefs::SetInt(kMuteOnFocusLossKey, mute ? 1 : 0);
    ApplySound();
}

int PlayerSettings::FrameCap() {
    const int stored = Prefs::GetInt(kFrameCapKey, kDefaultFrameCap);
    // Membership counts, not range: a stored 90 lies between two caps yet reads as 60, while 0 is
    // in the list and stays.
    return std::find(kFrameCaps.begin(), kFrameCaps.end(), stored) != kFrameCaps.end() ? stored : kDefaultFrameCap;
}

void PlayerSettings::StoreFrameCap(int cap) {
    if (std::find(kFrameCaps.begin(), kFrameCaps.end(), cap) == kFrameCaps.end()) cap = kDefaultFrameCap;
    Prefs::SetInt(kFrameCapKey, cap);
    ApplyDisplay();
}

bool PlayerSettings::Vsync() { return Prefs::GetInt(kVsyncKey, 1) != 0; }

void PlayerSettings::StoreVsync(bool vsync) {
    Prefs::SetInt(kVsyncKey, vsync ? 1 : 0);
    ApplyDisplay();
}

bool PlayerSettings::PauseStopsTheGame() { return Prefs::GetInt(kPauseStopsTheGameKey, 1) != 0; }

// Stored only; no apply step follows, unlike the sound and display choices.
void PlayerSettings::StorePauseStopsTheGame(bool stops) { Prefs::SetInt(kPauseStopsTheGameKey, stops ? 1 : 0); }

ColourScheme PlayerSettings::Scheme() {
    const std::string stored = Prefs::GetString(kColourSchemeKey);
    for (std::size_t i = 0; i < kSchemeNames.size(); ++i)
        if (stored == kSchemeNames[i]) return static_cast<ColourScheme>(i);
    return ColourScheme::Standard;
}

void PlayerSettings::StoreScheme(ColourScheme scheme) { Prefs::SetString(kColourSchemeKey, SchemeName(scheme)); }

std::string_view PlayerSettings::SchemeName(ColourScheme scheme) {
    const auto i = static_cast<std::size_t>(scheme);
    // A value outside the enum gets the first name instead of reading past the array.
    return i < kSchemeNames.size() ? kSchemeNames[i] : kSchemeNames[0];
}

void PlayerSettings::ApplySound() {
    Mixer::SetVolume(Mixer::kMaster, Gain(kMasterVolumeKey));
    Mixer::SetVolume(Mixer::kMusic, Gain(kMusicVolumeKey));
    Mixer::SetVolume(Mixer::kEffects, Gain(kEffectsVolumeKey));
    Mixer::SetVolume(Mixer::kInterface, Gain(kInterfaceVolumeKey));
    Mixer::SetMuteOnFocusLoss(MuteOnFocusLoss());
}

void PlayerSettings::ApplyDisplay() {
    Application::SetFrameCap(FrameCap());
    Application::SetVsync(Vsync());
}

void PlayerSettings::ApplyAll() {
    ApplySound();
    ApplyDisplay();
    controls::LoadStored();
    HoldToggle::ApplyCrouch();
}

}  // namespace vl
