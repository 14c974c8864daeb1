#include "world/ArenaSpawner.h"

#include <algorithm>
#include <limits>

#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "world/AmmoBox.h"

#include "flow/Levelmanager.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace vl {

VL_FIELDS(ArenaSpawner, enemiesAlerted, enemies_unsuspected_killed, enemies_sus_killed, kinds, spawnPoints, player,
          respawnDelay, minSpawnDistance, moneyTemplate, goldTemplate, alive, spawned)
VL_OPERATIONS(ArenaSpawner, CountNearbyEnemies, CheckDistEnemyNormal)

ArenaSpawner::~ArenaSpawner() = default;

// The first copies come with the scene, so they stand in it from its first frame (and traces find them).
void ArenaSpawner::OnCreate() {
    if (!player) {
        if (const Levelmanager* hub = Scene::Find<Levelmanager>()) player = hub->PlayerMovement;
    }
    alive.resize(kinds.size());
    waiting_.assign(kinds.size(), 0.0f);
    for (std::size_t i = 0; i < kinds.size(); ++i) SpawnKind(i);
}

void ArenaSpawner::OnStart() {
    ScheduleRepeating("CountNearbyEnemies", kCountPeriod, kCountPeriod);
    ScheduleRepeating("CheckDistEnemyNormal", kSwitchOnPeriod, kSwitchOnPeriod);
}

void ArenaSpawner::OnFrame() {
    for (std::size_t i = 0; i < alive.size(); ++i) {
        if (alive[i]) continue;
        // A killed enemy's body stays a few seconds; its kind waits from the moment the body is gone.
        waiting_[i] -= Time::Delta();
        if (waiting_[i] <= 0.0f) SpawnKind(i);
    }
}

Vector3 ArenaSpawner::PickSpawnPoint() const {
    const Entity* p = player.Get();
    Vector3 best = spawnPoints.empty() ? Vector3::zero() : spawnPoints.front();
    float bestScore = -1.0f;
    for (const Vector3& point : spawnPoints) {
        float nearest = std::numeric_limits<float>::max();
        if (p != nullptr) {
            const float d = Vector3::Distance(point, p->transform().position());
            // Too close to the player counts as worse than any point far enough away.
            nearest = d < minSpawnDistance ? d - minSpawnDistance * 100.0f : d;
        }
        for (const Ref<Entity>& other : alive) {
            if (!other) continue;
            // The enemy walks about inside its copy: its body, not the copy's root, is where it is.
            const EnemyAI* body = other->GetInChildren<EnemyAI>(true);
            const Vector3 where = body != nullptr ? body->transform().position() : other->transform().position();
            nearest = std::min(nearest, Vector3::Distance(point, where));
        }
        if (nearest > bestScore) {
            bestScore = nearest;
            best = point;
        }
    }
    return best;
}

void ArenaSpawner::SpawnKind(std::size_t kind) {
    waiting_[kind] = respawnDelay;
    if (!Templates::Exists(kinds[kind])) return;
    const Vector3 at = PickSpawnPoint();
    Quaternion facing = Quaternion::identity();
    if (const Entity* p = player.Get()) {
        Vector3 toPlayer = p->transform().position() - at;
        toPlayer.y = 0.0f;
        if (toPlayer.sqrMagnitude() > 0.0f) facing = Quaternion::LookRotation(toPlayer);
    }
    alive[kind] = Spawn(kinds[kind], at, facing);
    ++spawned;
}

void ArenaSpawner::CountNearbyEnemies() {
    const Entity* p = player.Get();
    if (p == nullptr) return;
    Physics::OverlapSphere(p->transform().position(), kCountRadius, nearby_);
    int count = 0;
    for (const Collider* c : nearby_)
        if (c->entity().CompareTag("enemy")) ++count;
    // No day switch clears it here, so an empty count is a count too.
    enemiesAlerted = count;
}

void ArenaSpawner::CheckDistEnemyNormal() {
    const Entity* p = player.Get();
    if (p == nullptr) return;
    Physics::OverlapSphere(p->transform().position(), kSwitchOnRadius, nearby_, LayerMask::Everything(),
                           QueryTriggers::Collide);
    for (const Collider* c : nearby_) {
        if (!c->entity().CompareTag("enemyCheck")) continue;
        if (CheckEnable* check = c->entity().Get<CheckEnable>()) check->Enable();
    }
}

void ArenaSpawner::SpawnMoneyMercs(const Vector3& position) {
    const bool gold = Random::Range(0, kGoldOneIn) == 0;
    const std::string& name = gold ? goldTemplate : moneyTemplate;
    if (!Templates::Exists(name)) return;  // the pickups are not built yet: no drop
    Entity* drop = Spawn(name, position);
    if (drop == nullptr) return;
    if (gold) {
        if (AmmoBox* box = drop->GetInChildren<AmmoBox>(true)) {
            box->IsGold = true;
            box->GoldAmmount = kGoldAmount;
            box->Spawn();
        }
        return;
    }
    if (MoneyDrop* money = drop->GetInChildren<MoneyDrop>(true)) money->DropMoney(Random::Range(kMoneyMin, kMoneyMax + 1));
}

}  // namespace vl
