// The Comfort section of the options: one slider each for the camera shake, the tilt, the field-of-view
// kick and the head bob (0-100 %, 0 is off) and one for the base field of view (60-110 degrees). Each
// change is stored in the preferences at once; the next play scene's drawn camera follows them.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vl {

class ComfortOptions : public Component {
    VL_COMPONENT(ComfortOptions)
public:
    Ref<Slider> Shake, Tilt, FovKick, HeadBob, BaseFov;
    Ref<Text> ShakeValue, TiltValue, FovKickValue, HeadBobValue, BaseFovValue;  // "75 %", "90 deg"

    void OnStart() override;

    void ShakeChanged();
    void TiltChanged();
    void FovKickChanged();
    void HeadBobChanged();
    void BaseFovChanged();

private:
    void Show();
    void StorePercentOf(const Ref<Slider>& slider, const char* key);
};

}  // namespace vl
