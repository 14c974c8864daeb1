// Where the arms hang: rigidly on the view during wall runs, slides and with a gun, otherwise on their usual parent.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class CameraShaker;
class RigidbodyFirstPersonController;
class TopRotate;

class FollowTarget : public Component {
    VL_COMPONENT(FollowTarget)
public:
    Ref<Entity> rotationfollow;   // attach point in the special states; also the pitch source; scene
    Ref<Entity> NormalParent;     // usual parent of the arms; scene
    Ref<Entity> secondarycamera;  // the secondary view, roll source; scene

    static constexpr float kArmsHeight = 0.6f;  // local height on the usual parent, m

    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    Ref<RigidbodyFirstPersonController> c_;
    Ref<CameraShaker> shaker_;
    Ref<TopRotate> top_;
};

}  // namespace vl
