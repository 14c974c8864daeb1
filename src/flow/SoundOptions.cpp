/*
 * Connects the volume sliders and the background choice to the stored player settings. Each change
 * is stored first and then Show rewrites the whole screen from the store, so the labels and check
 * boxes show what was kept and not what the widget holds. The slider handlers share Store and
 * differ only in slider and key.
 */
#include "flow/SoundOptions.h"

#include <cmath>

#include "flow/OptionsWidgets.h"
#include "flow/PlayerSettings.h"

namespace vl {

VL_OPERATIONS(SoundOptions, MasterChanged, MusicChanged, EffectsChanged, InterfaceChanged, MuteInBackground,
              PlayInBackground)

void SoundOptions::OnStart() {
    // The sliders take their stored positions before Show writes the numbers beside them.
    optionswidgets::PreparePercent(Master, PlayerSettings::VolumePercent(PlayerSettings::kMasterVolumeKey));
    optionswidgets::PreparePercent(Music, PlayerSettings::VolumePercent(PlayerSettings::kMusicVolumeKey));
    optionswidgets::PreparePercent(Effects, PlayerSettings::VolumePercent(PlayerSettings::kEffectsVolumeKey));
    optionswidgets::PreparePercent(Interface, PlayerSettings::VolumePercent(PlayerSettings::kInterfaceVolumeKey));
    Show();
}

void SoundOptions::Show() {
    const auto percent = [](const char* key) { return std::to_string(PlayerSettings::VolumePercent(key)) + " %"; };
    optionswidgets::Write(MasterValue, percent(PlayerSettings::kMasterVolumeKey));
    optionswidgets::Write(MusicValue, percent(PlayerSettings::kMusicVolumeKey));
    optionswidgets::Write(EffectsValue, percent(PlayerSettings::kEffectsVolumeKey));
    optionswidgets::Write(InterfaceValue, percent(PlayerSettings::kInterfaceVolumeKey));
    // The two boxes are marked from one stored flag, so exactly one of them is checked.
    const bool mute = PlayerSettings::MuteOnFocusLoss();
    optionswidgets::Mark(muteOn, mute, Checked, Unchecked);
    optionswidgets::Mark(muteOff, !mute, Checked, Unchecked);
}

void SoundOptions::Store(const Ref<Slider>& slider, const char* key) {
    // Rounded to the nearest whole percent: 79.6 is stored as 80, where a plain cast would give
    // 79. Without a slider nothing is stored.
    if (slider) PlayerSettings::StoreVolumePercent(key, static_cast<int>(std::lround(slider->value)));
    Show();
}

void SoundOptions::MasterChanged() { Store(Master, PlayerSettings::kMasterVolumeKey); }
void SoundOptions::MusicChanged() { Store(Music, PlayerSettings::kMusicVolumeKey); }
void SoundOptions::EffectsChanged() { Store(Effects, PlayerSettings::kEffectsVolumeKey); }
void SoundOptions::InterfaceChanged() { Store(Interface, PlayerSettings::kInterfaceVolumeKey); }

void SoundOptions::MuteInBackground() {
    PlayerSettings::StoreMuteOnFocusLoss(true);
    Show();
}

void SoundOptions::PlayInBackground() {
    PlayerSettings::StoreMuteOnFocusLoss(false);
    Show();
}

}  // namespace vl
