// The Sound screen of the options: master, music, effects and interface volumes (0-100 %) and
// whether the game falls silent while its window is in the background. Stored at once.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vl {

class SoundOptions : public Component {
    VL_COMPONENT(SoundOptions)
public:
    Ref<Slider> Master, Music, Effects, Interface;
    Ref<Text> MasterValue, MusicValue, EffectsValue, InterfaceValue;  // "80 %"
    Ref<RawImage> muteOn, muteOff;  // check boxes of the background choice
    std::string Checked = "Checked", Unchecked = "Unchecked";

    void OnStart() override;

    void MasterChanged();
    void MusicChanged();
    void EffectsChanged();
    void InterfaceChanged();
    void MuteInBackground();
    void PlayInBackground();

private:
    void Show();
    void Store(const Ref<Slider>& slider, const char* key);
};

}  // namespace vl
