// Hooks fired by name from the player's body animations: the end of a disarm and death.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Animator;
class Rigidbody;
class RigidbodyFirstPersonController;

class Referemce : public Component {
    VL_COMPONENT(Referemce)
public:
    ~Referemce() override;

    Ref<RigidbodyFirstPersonController> Fpscontroller;
    Ref<Animator> playeranim;
    Ref<Rigidbody> rb;

    void afterdisarmplayer();
    void die();

    void OnStart() override;
};

}  // namespace vl
