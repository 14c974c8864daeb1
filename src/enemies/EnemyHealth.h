// The damage receiver of an enemy body: health, the one-frame hit signals the behaviours react to,
// the switch to a ragdoll at death and the removal of the body 4 s later.
#pragma once

#include <string>
#include <vector>

#include "player/combat/CombatPartners.h"

namespace vl {

class Animator;
class CapsuleCollider;
class EnemyAI;
class Levelmanager;
class Rigidbody;

class EnemyHealth : public EnemyDamageEntry {
    VL_COMPONENT(EnemyHealth)
public:
    ~EnemyHealth() override;

    static constexpr float kBodyGoneDelay = 4.0f;  // seconds from the death effects to removal
    static constexpr float kLateDelay = 0.1f;      // seconds after the first tick to take originalHealth

    float Health = 100.0f;
    float originalHealth = 0.0f;
    bool Dead = false;
    bool OnHealthDecrease = false;  // from a hit until the next frame
    bool halved = false;
    bool OnHealthHalved = false;    // from the hit that first halved health until the next frame
    Ref<CapsuleCollider> cc;
    Ref<Rigidbody> rb;
    Ref<Animator> anim;
    Ref<Component> toDisable;       // the behaviour switched off at death
    std::vector<Ref<Rigidbody>> colliders;  // ragdoll bones: kinematic while alive
    Ref<Levelmanager> lvlmanager;
    Ref<EnemyAI> enemyAI;           // none on a body without enemy behaviour
    bool keptByPool = false;        // a pool's body: BodyGone switches its root off for the next use

    void GetDamage(float DMG) override;
    void UpdateHealth();
    void Die();
    void DisableAnimator(float time);
    void EnableAnimator();
    // Runs the named operation of this component one frame later.
    void InvokeNextFrame(const std::string& function);
    void Late();
    void BodyGone();
    void nextframe();
    void nextframe2();
    // Alive and unhurt again, as a fresh copy (EnemyReuse.cpp); the first tick that follows takes the
    // type's health.
    void ResetForReuse();

    void OnStart() override;
};

}  // namespace vl
