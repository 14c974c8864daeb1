// Puts the player back at a level's start when it falls into the kill volume this sits on: the body
// is moved there at rest, at the next physics step.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class Rigidbody;

class LevelRespawn : public Component {
    VL_COMPONENT(LevelRespawn)
public:
    Vector3 respawnPoint;  // world position of the player's root, m; default the origin
    int respawns = 0;      // how often it has put the player back this run

    void OnTriggerEnter(Collider& other) override;
    void OnPhysicsStep() override;

private:
    Ref<Rigidbody> pending_;
};

}  // namespace vl
