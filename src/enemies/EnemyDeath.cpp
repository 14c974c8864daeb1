/*
 * Pays out a kill when EnemyHealth::GetDamage first marks the enemy dead: mercenaries alert others
 * and feed the director's counts and money, zombies may drop their own, and the exploding type
 * blows up last.
 */
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"

namespace vl {

namespace {

constexpr float kDropAhead = 0.2f;  // m along the enemy's forward axis where its drop appears
constexpr int kZombieMoneyMin = 20;
constexpr int kZombieMoneyEnd = 30;  // exclusive: 20..29

}  // namespace

void EnemyAI::DIE() {
    SpawnDirector* director = spawnManager.Get();
    if (MeleeEnemy || RifleEnemy || PistolEnemy) {
        AlertOthers();
        const EnemyHealth* hp = health.Get();
        // Distances are squared: with StopLookDistance at 40, sqrdist must exceed 1600. It needs
        // Dead set before DIE is called.
        if (sqrdist > StopLookDistance * StopLookDistance && hp != nullptr && hp->Dead && !dead) {
            dead = true;
            if (director != nullptr) director->enemies_unsuspected_killed += 1;
        }
        if (director != nullptr) {
            director->enemies_sus_killed += 1;
            director->SpawnMoneyMercs(transform().position() + transform().forward() * kDropAhead);
        }
    }
    if (ZombieEnemy || FastZombieEnemy || ZombieExplosionEnemy) {
        const int draw = Random::Range(0, 2);
        // No director counts as day. The draw is 0 or 1, so by day about half the kills try a
        // drop, otherwise all do.
        const bool isDay = director == nullptr || director->IsDay();
        if (!isDay || draw == 0) DropZombieMoney();
    }
    // Explode can damage this enemy again through GetDamage; Dead, already set there, keeps DIE
    // from running twice.
    if (ZombieExplosionEnemy) Explode();
}

void EnemyAI::DropZombieMoney() {
    Entity* drop = Spawn(MoneyPrefab, transform().position() + transform().forward() * kDropAhead);
    if (drop == nullptr) return;
    const int amount = Random::Range(kZombieMoneyMin, kZombieMoneyEnd);
    if (MoneyDrop* money = drop->GetInChildren<MoneyDrop>(true)) money->DropMoney(amount);
    const float x = Random::Range(0.0f, 360.0f);
    const float yaw = Random::Range(0.0f, 360.0f);
    const float z = Random::Range(0.0f, 360.0f);
    drop->transform().SetRotation(Quaternion::Euler(x, yaw, z));
}

}  // namespace vl
