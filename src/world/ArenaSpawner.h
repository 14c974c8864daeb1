// The Arena's director: it keeps one enemy of each kind alive, bringing a killed kind back a few
// seconds after its body is gone at the spawn point farthest from the player and the others; it
// counts the enemies near the player for the alert cap, switches on the enemies that come near
// again, and drops the mercenaries' money. It is always day in the Arena.
#pragma once

#include <string>
#include <vector>

#include "player/combat/CombatPartners.h"

namespace vl {

class Collider;

class ArenaSpawner : public SpawnDirector {
    VL_COMPONENT(ArenaSpawner)
public:
    ~ArenaSpawner() override;

    static constexpr float kCountPeriod = 3.0f;       // s between counts of the enemies near the player
    static constexpr float kCountRadius = 10.0f;      // m
    static constexpr float kSwitchOnPeriod = 1.0f;    // s between switch-on checks
    static constexpr float kSwitchOnRadius = 40.0f;   // m
    static constexpr int kGoldOneIn = 5;              // a mercenary's drop is gold one time in this many
    static constexpr int kMoneyMin = 20, kMoneyMax = 39;  // a money drop's amount, both included
    static constexpr int kGoldAmount = 10;            // a gold drop's amount

    std::vector<std::string> kinds;       // enemy templates, one copy of each kept alive
    std::vector<Vector3> spawnPoints;     // feet positions they appear at
    Ref<Entity> player;                   // taken from the hub at the first tick when unset
    float respawnDelay = 3.0f;            // s from a body's removal to the next of its kind; default 3
    float minSpawnDistance = 8.0f;        // m, no enemy appears closer to the player than this, if it can
    std::string moneyTemplate = "MoneyBundle";
    std::string goldTemplate = "GoldPile";
    std::vector<Ref<Entity>> alive;       // per kind: the copy in play, null while it waits
    int spawned = 0;                      // copies spawned so far

    [[nodiscard]] bool IsDay() const override { return true; }
    void SpawnMoneyMercs(const Vector3& position) override;
    void CountNearbyEnemies();
    void CheckDistEnemyNormal();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void SpawnKind(std::size_t kind);
    [[nodiscard]] Vector3 PickSpawnPoint() const;

    std::vector<float> waiting_;          // per kind: seconds left before it comes back
    std::vector<Collider*> nearby_;       // overlap results, kept so a count allocates nothing
};

}  // namespace vl
