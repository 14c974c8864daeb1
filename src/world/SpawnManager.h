// The open world's director: a day and a night of equal length, each switch clearing the world and
// filling it again from probes dropped into the map (hordes, roaming and exploding zombies, mercenaries
// by day, ammunition, money and gold), the proximity upkeep of the enemies near the player, the alert
// count, supply runs and reinforcements by helicopter, the drops of mercenaries, helicopters and crates,
// and the clock and the player's position kept between runs.
//
// A scene sets it up by adding it and filling its tuning fields in the same build (the first pass runs at
// its first tick, once the scene's colliders are in the world): the player comes from
// the hub (`lvlmanager`, found in the scene when unset, and told of this director), the map rectangles
// from `innerArea` and `wholeMap`, difficulty from `Easy`/`Medium`/`Hard`, what the switches turn on and
// off from `Lights`, `flashLight`, `MorningNightOverlay`, the sky materials, fog colours and ambience, or
// from a `DayNightLook` (`look`) that holds the scene's whole look, which each switch then sets as well.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "player/combat/CombatPartners.h"

namespace vl {

class AmmoBox;
class Animator;
class CheckEnable;
class AudioSource;
class Collider;
class DayNightLook;
class Levelmanager;
class Material;
class PoolManager;

// A rectangle of the map on the ground plane, both ends included.
struct SpawnArea {
    float xMin = 0.0f, xMax = 0.0f;
    float zMin = 0.0f, zMax = 0.0f;
    [[nodiscard]] bool Contains(float x, float z) const {
        return x >= xMin && x <= xMax && z >= zMin && z <= zMax;
    }
};

class SpawnManager : public SpawnDirector {
    VL_COMPONENT(SpawnManager)
public:
    ~SpawnManager() override;

    enum class Kind { Pistol, Rifle, Shovel, Zombie, FastZombie, ExplodingZombie };

    static constexpr float kProbeHeight = 100.0f;  // m, where spawn probes start
    static constexpr float kProbeLength = 150.0f;  // m
    static constexpr float kHordeSpread = 10.0f;   // m, a horde's members lie this far +x/+z of its centre
    static constexpr float kSquadSpread = 5.0f;    // m, a dropped squad lies within this of its point
    static constexpr float kAmmoSpread = 1.0f;     // m, a crate's ammunition lies within this of it
    static constexpr float kAmmoProbeRise = 2.0f;  // m above the crate its ammunition probes start
    static constexpr float kHelicopterHeight = 10.0f;  // m
    static constexpr float kMercClearRadius = 20.0f;   // m around a mercenary horde's centre
    static constexpr float kDespawnRadius = 20.0f;     // m around the player
    static constexpr float kSwitchOnRadius = 40.0f;    // m around the player
    static constexpr float kCountRadius = 10.0f;       // m around the player
    static constexpr float kClearRadius = 1000.0f;     // m around the player, cleared at a switch
    static constexpr float kSwitchDelay = 1.0f;        // s from a flip of the clock to its switch
    static constexpr float kCountPeriod = 3.0f, kCountFirst = 1.0f;  // s
    static constexpr float kSwitchOnPeriod = 1.0f;                   // s
    static constexpr float kSpawnAmmoDelay = 0.2f;                   // s
    static constexpr float kStingerMin = 5.0f, kStingerMax = 15.0f;  // s between night stingers
    static constexpr float kNightHordes = 1.5f;                      // night multipliers of the day counts
    static constexpr float kNightAmmo = 2.0f, kNightMoney = 2.0f, kNightGold = 3.0f;
    static constexpr int kSupplyOneIn = 4;  // a supply-run draw sends one this often by day
    static constexpr int kHardKills = 2, kMediumKills = 5,
                         kEasyKills = 10;  // unsuspected kills per helicopter
    static constexpr int kMercKills = 5;   // mercenary kills of any kind per helicopter
    static constexpr int kMercGoldOneIn = 5, kMercMoneyMin = 20, kMercMoneyMax = 39, kMercGold = 10;
    static constexpr int kHeliMoney = 50, kHeliGold = 10, kHeliGoldOneIn = 3;
    static constexpr int kPlacedMoneyMin = 1, kPlacedMoneyMax = 9, kPlacedGoldMin = 1, kPlacedGoldMax = 4;
    static constexpr int kCrateAmmoRoom = 5;  // pooled pickups kept beyond a pass for a crate's ammunition
    // Probes one retried placement may use before the loop gives up (a map without a hit, or without a
    // "Bld" building, would otherwise hang the switch).
    static constexpr int kMaxProbesPerPlacement = 4000;

    bool Easy = false, Medium = false, Hard = false;
    LayerMask wall = LayerMask::Everything();  // layers the spawn probes hit
    Ref<Levelmanager> lvlmanager;              // its PlayerMovement is the player
    std::string EnemyAI = "Enemy";             // the enemy base, spawned where a kind has no template
    // Templates of the kinds in Kind's order; each sets its own type flag and look over the base.
    std::vector<std::string> kindTemplates{"PistolEnemy", "RifleEnemy", "ShovelEnemy",
                                           "Zombie",      "FastZombie", "ExplodingZombie"};
    int zombie_horde_Number = 0, zombies_in_horde = 0;
    int roaming_Zombies = 0, roaming_ExplosiveZombies = 0;
    int merc_horde_Number = 0, mercs_in_horde = 0;
    float x = 0.0f, z = 0.0f;  // the last sampled spawn point
    std::string AttackHelicopter = "AttackHelicopter";
    std::string AmmoBox = "AmmoBox";
    int numberofAmmoBoxinBuilding = 0, numberofAmmoBox = 0;
    int numberofMoneyInBuilding = 0, numberofMoney = 0;
    int numberofGold = 0;
    Vector3 tempPos;
    int tempAmount = 0;
    Ref<Entity> flashLight;
    Ref<DayNightLook> look;  // the rest of the scene's look (lamps, moon, glow), turned with the phase
    Ref<Animator> MorningNightOverlay;                     // states "Morning" and "Night"
    std::shared_ptr<Material> DayMaterial, NightMaterial;  // sky; null leaves the sky as it is
    Color fogDay{0.68f, 0.77f, 0.87f, 1.0f};
    Color fogNight{0.05f, 0.06f, 0.09f, 1.0f};
    std::vector<Ref<Entity>> Lights;  // on by day
    float TimePerDay = 300.0f;        // s per phase, > 0
    float dayTimer = 0.0f;            // s left in this phase
    bool isDay = true;
    float EventsCycleTime = 60.0f;  // s between supply-run draws
    float eventTimer = 0.0f;
    Ref<AudioSource> morningambience, nightambience;
    float t_morning = 0.0f, t_night = 0.0f;  // [0, 1]
    float stingerRandomised = 0.0f;          // s to the next night stinger
    SpawnArea innerArea{26.0f, 233.4f, -266.0f, 62.1f};
    SpawnArea wholeMap{0.0f, 304.4f, -296.0f, 116.1f};

    [[nodiscard]] bool IsDay() const override { return isDay; }
    void SpawnMoneyMercs(const Vector3& position) override;
    void SpawnMoneyHelicopter(const Vector3& position) override;
    void SpawnAmmo(const Vector3& position, int amount) override;
    void SpawnMercs(const Vector3& position) override;
    void SpawnZombies(const Vector3& position);
    void DaySwitch();
    void SwitchMorning();
    void SwitchNight();
    void DespawnNearby();
    void CountNearbyEnemies();
    void CheckDistEnemyNormal();
    void SpawnAmmoTimer();
    void Quit();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnQuit() override;

private:
    enum class Place { Anywhere, InBuilding };
    enum class Pickup { Ammo, Money };

    [[nodiscard]] Entity* Player() const;
    void Begin();
    void Pass();
    void SampleIn(const SpawnArea& area);
    // A probe: one ray from `from` down the director's up axis, one of all its ground hits chosen.
    bool Probe(const Vector3& from, Hit& chosen);
    // A single ray: the nearest ground hit.
    bool FirstGround(const Vector3& from, Hit& nearest);
    // Every hit of the ray on scenery, nearest first, in hits_; false when there is none.
    bool Ground(const Vector3& from);
    bool ProbeAt(float px, float pz, Hit& chosen) { return Probe({px, kProbeHeight, pz}, chosen); }
    // What a pass or a drop places, gathered while it probes and spawned together afterwards: a spawn
    // changes the physics world, and a probe after it would bring the whole world up to date again.
    struct Placement {
        enum class What { Enemy, Ammo, Money, Gold } what = What::Enemy;
        Kind kind = Kind::Zombie;
        Vector3 at;
        int yaw = 0;     // whole degrees
        int amount = 0;  // money or gold
    };
    void PlanEnemy(Kind kind, const Vector3& at);
    void PlanPickup(Placement::What what, const Vector3& at, int amount);
    void SpawnPlanned();
    void SpawnEnemy(Kind kind, const Vector3& at, int yaw);
    [[nodiscard]] static Kind AnyZombie();
    [[nodiscard]] static Kind AnyMercenary();
    Entity* SpawnPickup(const Vector3& at, int yaw);
    void PlacePickup(const Placement& p);
    void HandOverPartners(vl::AmmoBox& box);
    void PlacePickups(Pickup what, Place where, int count);
    void Drop(const Vector3& position, bool gold, int amount);
    void SendHelicopter(bool airdrop);
    void RemoveEnemiesNear(const Vector3& centre, float radius, bool logEach);
    // The switch's clear: every enemy whose "enemyCheck" sphere or "enemy" body collider is on within
    // `radius`, found among the enemy roots switched on rather than among every collider of the city.
    void ClearEnemiesNear(const Vector3& centre, float radius);
    void ApplyLook(bool day);
    // Every kind a pass places comes from a pool big enough for the largest pass: handing out a parked
    // copy costs a fraction of building one and its first frame, and a switch is mostly that.
    void MakePools();
    [[nodiscard]] const std::string& TemplateOf(Kind kind) const;
    // The template's next pooled copy when it is free, else a fresh copy.
    Entity* TakeCopy(const std::string& templateName, const Vector3& at, const Quaternion& rotation);
    // A pooled copy goes back to its pool, switched off; any other is destroyed.
    static void PutAway(Entity& root);
    // The same for the switch's clear, but a pooled copy stays where it is, switched on, for the pass
    // that follows to move; ParkReleased stashes the ones it did not need out of the world.
    void Clear(Entity& root);
    void ParkReleased();
    void RewindPools();
    // Pooled enemies placed by this pass near enough to the player to stay on, as fresh ones would.
    void SwitchOnPlacedNearby();

    std::vector<Hit> hits_;            // probe results, kept so a probe allocates nothing
    std::vector<Collider*> nearby_;    // overlap results, likewise
    std::vector<Placement> planned_;   // placements not yet spawned
    std::vector<std::string> gunNames_;  // the shop's, handed to each pickup placed
    bool shopLooked_ = false;
    Ref<PoolManager> pools_;
    std::vector<Ref<Entity>> placedPooled_;  // pooled enemies handed out since the pass began
    std::vector<Ref<Entity>> released_;      // pooled copies the clear gave back, still switched on
    std::map<std::string, int, std::less<>> handedOut_;  // copies per pool since the last clear
    std::vector<vl::AmmoBox*> pickups_;      // the clear's list of the pickups switched on
    std::vector<CheckEnable*> roots_;        // the clear's list of the enemy roots switched on
};

}  // namespace vl
