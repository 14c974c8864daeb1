// The director's pools: one per kind it places, each as big as the largest pass can ask of it.
#include <cmath>
#include <map>

#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"
#include "world/AmmoBox.h"
#include "world/PoolManager.h"
#include "world/PooledCopy.h"
#include "world/SpawnManager.h"

namespace vl {

namespace {

// How many times a loop runs while its index is below factor x count.
int Rounds(float factor, int count) {
    return count > 0 ? static_cast<int>(std::ceil(factor * static_cast<float>(count))) : 0;
}

}  // namespace

const std::string& SpawnManager::TemplateOf(Kind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    return index < kindTemplates.size() && Templates::Exists(kindTemplates[index]) ? kindTemplates[index]
                                                                                   : EnemyAI;
}

void SpawnManager::MakePools() {
    if (pools_) return;
    PoolManager* pools = PoolManager::instance();
    if (pools == nullptr) pools = &entity().Add<PoolManager>();
    pools_ = pools;

    // Each zombie of a pass may be of either kind, so each zombie pool holds all of them.
    const int zombies = Rounds(kNightHordes, zombie_horde_Number) * std::max(zombies_in_horde, 0) +
                        Rounds(kNightHordes, roaming_Zombies);
    const int mercs = (std::max(merc_horde_Number, 0) + 1) * std::max(mercs_in_horde, 0);  // and a squad
    const int pickups = std::max(numberofAmmoBoxinBuilding, 0) + Rounds(kNightAmmo, numberofAmmoBox) +
                        std::max(Rounds(kNightMoney, numberofMoney), std::max(numberofMoneyInBuilding, 0)) +
                        Rounds(kNightGold, numberofGold) + kCrateAmmoRoom;
    std::map<std::string, int, std::less<>> sizes;
    for (const Kind kind : {Kind::Zombie, Kind::FastZombie}) sizes[TemplateOf(kind)] += zombies;
    sizes[TemplateOf(Kind::ExplodingZombie)] += std::max(roaming_ExplosiveZombies, 0);
    for (const Kind kind : {Kind::Pistol, Kind::Rifle, Kind::Shovel}) sizes[TemplateOf(kind)] += mercs;
    int copies = 0;  // each copy its own stash spot
    for (const auto& [name, size] : sizes)
        if (size > 0 && Templates::Exists(name))
            pools->CreatePool(name, size, [&copies](Entity& copy) { PooledCopy::Prepare(copy, copies++); });
    if (pickups > 0 && Templates::Exists(AmmoBox))
        pools->CreatePool(AmmoBox, pickups, [&copies](Entity& copy) {
            // The director's pickups are all placed ones, which stand without a body.
            if (copy.Get<vl::AmmoBox>() != nullptr)
                if (Rigidbody* body = copy.Get<Rigidbody>()) copy.scene().DestroyNow(*body);
            PooledCopy::Prepare(copy, copies++);
        });
}

// A copy still in use (a body lying until it goes, a squad still fighting) is passed over, not taken.
Entity* SpawnManager::TakeCopy(const std::string& templateName, const Vector3& at, const Quaternion& rotation) {
    PoolManager* pools = pools_.Get();
    const int size = pools != nullptr ? pools->Size(templateName) : 0;
    for (int tries = 0; tries < size; ++tries) {
        const Entity* next = pools->Next(templateName);
        const PooledCopy* copy = next != nullptr ? next->Get<PooledCopy>() : nullptr;
        if (copy != nullptr && !copy->lent()) {
            ++handedOut_[templateName];
            return pools->ReuseObject(templateName, at, rotation, 0.0f, 0.0f);
        }
        pools->Skip(templateName);
    }
    return Spawn(templateName, at, rotation);
}

// The copies the last pass moved into the world come out first in the next: still switched on where
// the clear released them, they are moved, not put back into the physics world.
void SpawnManager::RewindPools() {
    PoolManager* pools = pools_.Get();
    for (auto& [name, count] : handedOut_) {
        if (pools != nullptr) pools->Rewind(name, count);
        count = 0;
    }
}

void SpawnManager::PutAway(Entity& root) {
    if (root.Get<PooledCopy>() != nullptr)
        root.SetActive(false);
    else
        root.scene().DestroyNow(root);
}

void SpawnManager::Clear(Entity& root) {
    PooledCopy* pooled = root.Get<PooledCopy>();
    if (pooled == nullptr) {
        DestroyNow(root);
        return;
    }
    if (!pooled->lent()) return;
    pooled->Release();
    released_.emplace_back(root);
}

void SpawnManager::ParkReleased() {
    for (const Ref<Entity>& e : released_) {
        Entity* root = e.Get();
        if (root == nullptr) continue;
        if (PooledCopy* pooled = root->Get<PooledCopy>(); pooled != nullptr && !pooled->lent()) pooled->Stash();
    }
    released_.clear();
}

// A fresh enemy stays on where its first frame finds the player within its switch-off distance.
void SpawnManager::SwitchOnPlacedNearby() {
    const Entity* player = Player();
    if (player == nullptr) return;
    const Vector3 centre = player->transform().position();
    for (const Ref<Entity>& placed : placedPooled_) {
        const Entity* root = placed.Get();
        if (root == nullptr || !root->activeInHierarchy()) continue;
        if ((root->transform().position() - centre).sqrMagnitude() > vl::EnemyAI::kSwitchOffSqrDist) continue;
        if (CheckEnable* proximity = root->Get<CheckEnable>()) proximity->Enable();
    }
    placedPooled_.clear();
}

}  // namespace vl
