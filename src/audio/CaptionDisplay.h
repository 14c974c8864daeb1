// Shows the current captions in a text widget (a play scene's HUD), one line each, with the marker
// on the side the sound came from.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace vl {

class CaptionDisplay : public Component {
    VL_COMPONENT(CaptionDisplay)
public:
    Ref<Text> lines;

    void OnFrame() override;

private:
    std::string shown_;
};

}  // namespace vl
