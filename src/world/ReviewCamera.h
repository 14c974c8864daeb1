// A fixed camera for review pictures of a level: the screen shows it instead of the player's own
// view, and it turns every frame to keep the player (and what rides over it) in the middle.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class Camera;

class ReviewCamera : public Component {
    VL_COMPONENT(ReviewCamera)
public:
    ~ReviewCamera() override;

    Ref<Entity> target;              // followed; the entity tagged "Player" at the first tick when unset
    Vector3 aimOffset{0.0f, 1.5f, 0.0f};  // m above the target's centre the picture is centred on

    void OnStart() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    Ref<Camera> replaced_;  // the view the screen showed before; switched back on when this goes
};

}  // namespace vl
