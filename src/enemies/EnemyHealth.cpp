/*
 * Turns damage into one-frame signals and, at zero health, into a ragdoll that is later removed.
 * GetDamage raises flags that the EnemyAI handlers poll and next-frame callbacks lower. Death then
 * passes through EnemyAI::DIE for the rewards and UpdateHealth for the body.
 */
#include "enemies/EnemyHealth.h"

#include "enemies/EnemyAI.h"
#include "flow/Levelmanager.h"
#include "platform/anim/Animator.h"
#include "platform/core/NextFrame.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/NewPlayer.h"

namespace vl {

VL_FIELDS(EnemyHealth, Health, originalHealth, Dead, OnHealthDecrease, halved, OnHealthHalved, cc, rb, anim,
          colliders, lvlmanager, enemyAI, keptByPool)
VL_OPERATIONS(EnemyHealth, GetDamage, UpdateHealth, Die, DisableAnimator, EnableAnimator, InvokeNextFrame,
              Late, BodyGone, nextframe, nextframe2)

EnemyHealth::~EnemyHealth() = default;

void EnemyHealth::OnStart() {
    lvlmanager = scene().FindComponent<Levelmanager>();
    Schedule("Late", kLateDelay);
    enemyAI = Get<EnemyAI>();
}

void EnemyHealth::GetDamage(float DMG) {
    OnHealthDecrease = true;
    Health -= DMG;
    InvokeNextFrame("nextframe");
    // The halved latch lets this fire once: from 100, a hit leaving 50 or less raises
    // OnHealthHalved, later hits don't.
    if (Health <= originalHealth * 0.5f && !halved) {
        halved = true;
        OnHealthHalved = true;
        InvokeNextFrame("nextframe2");
    }
    if (Health <= 0.0f && !Dead) {
        // Set before DIE, because an exploding zombie's blast can re-enter GetDamage on this same
        // object.
        Dead = true;
        if (EnemyAI* ai = enemyAI.Get()) ai->DIE();
    }
    UpdateHealth();
    if (const Levelmanager* hub = lvlmanager.Get())
        if (NewPlayer* vitals = hub->newplayer.Get()) vitals->HitmarkerHit();
}

void EnemyHealth::UpdateHealth() {
    if (Health <= 0.0f)
        Dead = true;
    else if (!Dead)
        return;

    Schedule("BodyGone", kBodyGoneDelay);
    if (Component* behaviour = toDisable.Get()) behaviour->SetEnabled(false);
    if (Animator* body = anim.Get()) body->SetEnabled(false);
    if (CapsuleCollider* main = cc.Get()) main->SetEnabled(false);
    // The root stops reacting to forces while the bones start to, so the limbs fall freely.
    if (Rigidbody* body = rb.Get()) body->isKinematic = true;
    for (const Ref<Rigidbody>& bone : colliders)
        if (Rigidbody* b = bone.Get()) b->isKinematic = false;
}

// Kills without EnemyAI::DIE, so there is no money, kill count or blast.
void EnemyHealth::Die() {
    Health -= Health;
    UpdateHealth();
}

void EnemyHealth::DisableAnimator(float time) {
    if (Animator* body = anim.Get()) body->SetEnabled(false);
    Schedule("EnableAnimator", time);
}

void EnemyHealth::EnableAnimator() {
    // A timer started by DisableAnimator may end after death; animating again would fight the
    // ragdoll.
    if (Dead) return;
    if (Animator* body = anim.Get()) body->SetEnabled(true);
}

void EnemyHealth::InvokeNextFrame(const std::string& function) { vl::InvokeNextFrame(*this, function); }

// Health at this moment becomes the full value for the half-health test, so earlier damage lowers
// that threshold.
void EnemyHealth::Late() { originalHealth = Health; }

void EnemyHealth::BodyGone() {
    Transform* parent = transform().parent();
    Entity& root = parent != nullptr ? parent->entity() : entity();
    // A pooled body is only deactivated, so it can be handed out again.
    if (keptByPool)
        root.SetActive(false);
    else
        Destroy(root);
}

void EnemyHealth::nextframe() { OnHealthDecrease = false; }

void EnemyHealth::nextframe2() { OnHealthHalved = false; }

}  // namespace vl
