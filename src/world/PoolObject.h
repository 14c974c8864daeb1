// What a pooled copy does when the pool hands it out again; this one clears the trail on its object.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class TrailRenderer;

class PoolObject : public Component {
    VL_COMPONENT(PoolObject)
public:
    Ref<TrailRenderer> trail;  // found on its own object at creation

    // Before the copy is switched on again: the place for resets that would cost more on a live copy.
    virtual void OnBeforeReuse() {}
    // A reused copy starts without the streak of its last flight.
    virtual void OnObjectReuse();

    void OnCreate() override;
};

}  // namespace vl
