// A line on the main menu telling the player, once per run, that nothing they change will be kept.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace vl {

class UnsavedNotice : public Component {
    VL_COMPONENT(UnsavedNotice)
public:
    static constexpr const char* kMessage = "Settings and progress will not be saved on this device.";

    Ref<Text> label;  // empty until the notice is due

    // Every frame, so a store that fails later in the run (a full disk) is still reported.
    void OnFrame() override;
};

}  // namespace vl
