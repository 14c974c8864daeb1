// Marks a pooled thrown object: whether it is stuck, its removal from play 5 s after it stuck, and its
// body woken when the pool hands it out again and put to sleep while it waits.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Rigidbody;

class Throwables : public Component {
    VL_COMPONENT(Throwables)
public:
    ~Throwables() override;

    static constexpr float kStuckTime = 5.0f;  // seconds from `Stuck` to `Disable`

    Ref<Rigidbody> rb;   // its own body, found at creation
    bool stuck = false;

    // Called by the object pool when it takes the object again.
    void OnObjectReuse();
    void Stuck();
    void Disable();
    void OnEnabled();
    void OnDisabled();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vl
