// Places a building cube's extra decoration: on one reference point for a blue cube, midway between
// two for any other.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class BlueDecoration : public Component {
    VL_COMPONENT(BlueDecoration)
public:
    Ref<Entity> refpoint1;  // where a blue cube's decoration sits
    Ref<Entity> refpoint2;  // the other end of the span whose midpoint the others take
    bool IsBlueCube = false;

    void OnStart() override;

    void UpdatePos();
};

}  // namespace vl
