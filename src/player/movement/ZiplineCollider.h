// One trigger segment of a zipline: touching it starts a ride at this segment's place on the rope.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Zipline;

class ZiplineCollider : public Component {
    VL_COMPONENT(ZiplineCollider)
public:
    Ref<vl::Zipline> Zipline;  // its rope
    float RelativeSplineProgress = 0.0f;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace vl
