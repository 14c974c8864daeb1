// The one pickup of the world: an ammunition box, a money bundle or a gold pile. Placed ones stand
// still; dropped ones fall and tumble, freeze once they rest after 2 s, or vanish if still moving at
// 30 s. Walking into one (only the player's collider counts) adds its amount to the stored ammunition,
// money or gold and shows a banner.
#pragma once

#include <string>
#include <vector>

#include "player/combat/CombatPartners.h"

namespace vl {

class Levelmanager;
class Rigidbody;

class AmmoBox : public MoneyDrop {
    VL_COMPONENT(AmmoBox)
public:
    static constexpr float kFreezeDelay = 2.0f;      // s before a drop may freeze
    static constexpr float kDespawnDelay = 30.0f;    // s before a drop still moving vanishes
    static constexpr float kRestingSpeed = 0.5f;     // m/s below which a drop counts as resting
    static constexpr int kAmmoDraws = 94;            // ammunition kinds are drawn from 1..94

    bool IsAmmo = false;
    bool IsMoney = false;
    bool IsGold = false;
    bool Spawned = false;  // placed by a world pass: no physics
    int MoneyAmmount = 0;
    int GoldAmmount = 0;
    int ammoAmount = 0;            // chosen by Spawn()
    std::string AmmoType;          // stored key of the chosen ammunition
    std::vector<std::string> GunNames;  // the shop's display names of the primary guns
    std::string currentGunName;
    Ref<Rigidbody> rb;
    float rbTimer = 0.0f;        // s
    float despawnTimer = 0.0f;   // s
    Ref<Entity> MoneyGFX;
    Ref<Entity> GoldGFX;
    std::vector<Ref<Entity>> ammoboxGFX;  // one per ammunition kind, gun 1 first
    Ref<Levelmanager> lvlmanager;
    std::string pickupSound;  // named sound played on collection; none when empty

    [[nodiscard]] bool collected() const { return collected_; }

    // Prepares the pickup after its spawner set the flags and amounts.
    void Spawn();
    // A killed zombie's drop: a money pickup of `amount`.
    void DropMoney(int amount) override;
    // Unprepared and uncollected again, every look hidden: a pooled copy before it is handed out once
    // more (its kind and amounts are its spawner's to set, as on a fresh copy).
    void ResetForReuse();
    // A pooled copy collected goes back to its pool instead of being destroyed.
    void ReturnToPool();

    // A pickup nobody prepared (placed in a level file) prepares itself as a placed one.
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Notify(const std::string& text, const Color& color) const;
    void RemoveBody();
    bool collected_ = false;
    bool prepared_ = false;
    int listSlot_ = -1;  // among the scene's active pickups
};

}  // namespace vl
