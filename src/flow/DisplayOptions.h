// The Display screen of the options: the frame cap (30, 60, 120 pictures a second or unlimited) and
// vsync. The game's own frames run at their fixed rate whatever is chosen. Stored at once.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RawImage.h"

namespace vl {

class DisplayOptions : public Component {
    VL_COMPONENT(DisplayOptions)
public:
    std::vector<Ref<RawImage>> capBoxes;  // one per PlayerSettings::kFrameCaps entry, in that order
    Ref<RawImage> vsyncOn, vsyncOff;
    std::string Checked = "Checked", Unchecked = "Unchecked";

    void OnStart() override;

    void ChooseFrameCap(int index);  // index into PlayerSettings::kFrameCaps; others are ignored
    void VsyncOn();
    void VsyncOff();

private:
    void Show();
};

}  // namespace vl
