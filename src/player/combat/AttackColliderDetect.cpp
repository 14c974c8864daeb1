/*
 * Deals one melee blow per activation of the object. Both trigger events lead to OnTriggerStay,
 * which passes a remembered collider on to Touch only once; Touch damages the enemy's health entry
 * and pushes bodies. OnEnable empties both lists, so the volume has to be switched off and on
 * again between blows.
 */
#include "player/combat/AttackColliderDetect.h"

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/PlayerAttack.h"
#include "player/combat/SecondaryWeapons.h"

namespace vl {

VL_FIELDS(AttackColliderDetect, Damage, knockback, knockbackMain, sw)

AttackColliderDetect::~AttackColliderDetect() = default;

void AttackColliderDetect::OnStart() {
    if (!sw) sw = GetInParent<SecondaryWeapons>();
}

// Switching the volume on starts a new blow.
void AttackColliderDetect::OnEnable() {
    for (int i = 0; i < hitCount_; ++i) hits_[static_cast<std::size_t>(i)] = Ref<EnemyDamageEntry>();
    hitCount_ = 0;
    for (int i = 0; i < touchedCount_; ++i) touched_[static_cast<std::size_t>(i)] = Ref<Collider>();
    touchedCount_ = 0;
}

bool AttackColliderDetect::AlreadyHit(const EnemyDamageEntry& enemy) const {
    for (int i = 0; i < hitCount_; ++i)
        if (hits_[static_cast<std::size_t>(i)].Get() == &enemy) return true;
    return false;
}

void AttackColliderDetect::OnTriggerStay(Collider& other) {
    for (int i = 0; i < touchedCount_; ++i)
        if (touched_[static_cast<std::size_t>(i)].Get() == &other) return;
    if (touchedCount_ < kMaxHitsPerBlow) touched_[static_cast<std::size_t>(touchedCount_++)] = Ref<Collider>(other);
    Touch(other);
}

// Sharing one path means an enter followed by a stay for the same collider acts once.
void AttackColliderDetect::OnTriggerEnter(Collider& other) { OnTriggerStay(other); }

void AttackColliderDetect::Touch(Collider& other) {
    Entity& e = other.entity();
    const bool enemy = e.CompareTag("enemy");
    // An enemy's trigger colliders deal it no damage, but they still reach the push below.
    if (enemy && !other.isTrigger) {
        EnemyDamageEntry* health = e.GetInParent<EnemyDamageEntry>();
        if (health != nullptr && !AlreadyHit(*health)) {
            // Past the list's capacity an enemy is still hit, only no longer remembered.
            if (hitCount_ < kMaxHitsPerBlow) hits_[static_cast<std::size_t>(hitCount_++)] = Ref<EnemyDamageEntry>(*health);
            health->GetDamage(Damage);
            if (SecondaryWeapons* weapon = sw.Get()) weapon->Shake();
        }
    }
    if (e.CompareTag("enemyragdoll")) Push(other, knockback);
    // Pushing goes by collider, not by enemy: two solid colliders of one enemy cost it 20 health
    // once at the default Damage, yet each is pushed if it has its own Rigidbody.
    if (enemy) Push(other, knockbackMain);
}

void AttackColliderDetect::Push(Collider& other, float speed) const {
    Rigidbody* body = other.entity().Get<Rigidbody>();
    if (body == nullptr) return;
    const Transform& from = sw ? sw->transform() : transform();
    const Vector3 away = (other.transform().position() - from.position()).normalized();
    // Replaces the velocity instead of adding to it, so earlier motion is lost and pushes do not
    // pile up.
    body->SetVelocity(Vector3::up() * PlayerAttack::kKnockbackLift + away * speed);
}

}  // namespace vl
