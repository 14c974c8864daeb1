// The proximity switch on an enemy's root: it turns the enemy's content off far from the player and
// leaves its "enemyCheck" collider on so the spawn director can find it and turn it on again.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class SphereCollider;

class CheckEnable : public Component {
    VL_COMPONENT(CheckEnable)
public:
    ~CheckEnable() override;

    Ref<Entity> prefab;       // the content object
    Ref<SphereCollider> cc;   // the root's "enemyCheck" collider
    bool IsEnabled = false;

    void Enable();
    void Disable();

    void OnStart() override;
    // Listed among the scene's active enemy roots while switched on, for a clear of the whole world.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int listSlot_ = -1;
};

}  // namespace vl
