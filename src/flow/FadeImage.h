// The fade overlay: sets its image's opacity from the local x position of `driver`, a transform that
// animation clips move (clips animate transforms only). The overlay never catches the pointer.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace vl {

class FadeImage : public Component {
    VL_COMPONENT(FadeImage)
public:
    Ref<Entity> driver;

    void OnStart() override;
    void OnAfterFrame() override;

private:
    Ref<Image> image;
};

}  // namespace vl
