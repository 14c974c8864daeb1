// The thrown axe: spins end over end in flight, sticks in scenery or in an enemy's ragdoll piece (then
// hurts that enemy once) and is gone 10 s after it was thrown.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Collider;
class Rigidbody;

class ThrowingAxe : public Component {
    VL_COMPONENT(ThrowingAxe)
public:
    ~ThrowingAxe() override;

    static constexpr float kLifetime = 10.0f;           // seconds from the first tick to `DestroyGO`
    static constexpr float kMaxAngularSpeed = 100.0f;   // rad/s
    static constexpr float kSpinTorque = 1000.0f;       // N·m per second of frame time, about its own x
    static constexpr float kBodyDamage = 20.0f;         // into an "enemyragdoll" piece
    static constexpr float kHeadDamage = 50.0f;         // into an "enemyragdollhead" piece

    Ref<Rigidbody> rb;    // its own body; found on the object when left empty
    Ref<Collider> cc;     // its collider; found on the object or below when left empty
    bool hit = false;     // stuck in scenery
    bool hitbody = false; // stuck in an enemy

    void DestroyGO();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const Contact& contact) override;
    void OnCollisionStay(const Contact& contact) override;

private:
    void OnContact(const Contact& contact);
    void StickInWall(Collider& wall);
    void StickInBody(const Contact& contact, float damage);
    // Stops and holds it under `holder`'s object, moving with it from now on.
    void Hold(Collider& holder);
    // Where under `hit` it is held: the object itself, or an unscaled anchor on a scaled one.
    Transform& HolderOf(Entity& hit);

    Ref<Entity> anchor_;  // the anchor it made, removed with it
};

}  // namespace vl
