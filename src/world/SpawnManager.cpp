/*
 * Runs the day and night clock of a level and fills the map with enemies and pickups for each
 * phase. OnStart restores the stored clock and makes the first Pass; OnFrame counts the clock down
 * and schedules a switch, which clears the old population and passes again. Placing has two
 * stages: probes add entries to planned_, and SpawnPlanned turns them into copies. The members x
 * and z carry the latest sample from SampleIn to the probes and to SendHelicopter, so the order of
 * those calls matters. Quit stores the clock and the player's position for the next start.
 */
#include "world/SpawnManager.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "economy/WeaponManager.h"
#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "flow/Levelmanager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ActiveComponents.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/Prefs.h"
#include "world/AmmoBox.h"
#include "world/DayNightLook.h"
#include "world/PooledCopy.h"

namespace vl {

VL_FIELDS(SpawnManager, enemiesAlerted, enemies_unsuspected_killed, enemies_sus_killed, Easy, Medium, Hard,
          wall, lvlmanager, EnemyAI, kindTemplates, zombie_horde_Number, zombies_in_horde, roaming_Zombies,
          roaming_ExplosiveZombies, merc_horde_Number, mercs_in_horde, x, z, AttackHelicopter, AmmoBox,
          numberofAmmoBoxinBuilding, numberofAmmoBox, numberofMoneyInBuilding, numberofMoney, numberofGold,
          tempPos, tempAmount, flashLight, MorningNightOverlay, fogDay, fogNight, Lights, TimePerDay,
          dayTimer, isDay, EventsCycleTime, eventTimer, morningambience, nightambience, t_morning, t_night,
          stingerRandomised)
VL_OPERATIONS(SpawnManager, CountNearbyEnemies, CheckDistEnemyNormal, SwitchMorning, SwitchNight,
              SpawnAmmoTimer, DaySwitch, DespawnNearby, Quit)

namespace {

// Quit writes these keys and Begin and OnStart read them back; a renamed key no longer finds what
// an earlier run stored.
constexpr const char* kDayTimerKey = "DayTimer";
constexpr const char* kIsDayKey = "IsDay";
constexpr const char* kPosXKey = "PreviousPosX";
constexpr const char* kPosYKey = "PreviousPosY";
constexpr const char* kPosZKey = "PreviousPosZ";
const std::string kStinger = "stingerambience";

// Whole degrees from 0 to 359: the integer Range leaves its upper bound out, which the draws used
// as an index further down depend on.
int RandomYaw() { return Random::Range(0, 360); }

// The pickup template comes as ammunition: each placement says what it is.
void SetKind(vl::AmmoBox& box, bool ammo, bool money, bool gold) {
    box.IsAmmo = ammo;
    box.IsMoney = money;
    box.IsGold = gold;
}

// Entries whose entity is gone are passed over.
void Activate(const std::vector<Ref<Entity>>& objects, bool active) {
    for (const Ref<Entity>& e : objects)
        if (Entity* object = e.Get()) object->SetActive(active);
}

}  // namespace

SpawnManager::~SpawnManager() = default;

// Null without a hub or while the hub has no player; each caller here checks for that and skips
// the part that needs one.
Entity* SpawnManager::Player() const {
    const Levelmanager* hub = lvlmanager.Get();
    return hub != nullptr ? hub->PlayerMovement.Get() : nullptr;
}

void SpawnManager::OnCreate() {
    // The link is made in both directions, but only where it is still empty: a hub set beforehand
    // is kept, and a hub that already has a director keeps that one.
    if (!lvlmanager) lvlmanager = Scene::Find<Levelmanager>(true);
    if (Levelmanager* hub = lvlmanager.Get(); hub != nullptr && !hub->spawnmanager) hub->spawnmanager = *this;
}

// The director's creation work waits for its first tick: a scene's colliders join the physics world only
// once the whole scene is built, and the first pass probes them.
void SpawnManager::Begin() {
    MakePools();
    ScheduleRepeating("CountNearbyEnemies", kCountFirst, kCountPeriod);
    stingerRandomised = Random::Range(kStingerMin, kStingerMax);
    float stored = Prefs::GetFloat(kDayTimerKey);
    // A stored 0 means there is no clock to resume. A NaN would come through the std::min below
    // unchanged, and since no comparison with it is true, `dayTimer < 0` would never end the
    // phase; so it is turned into 0 here.
    if (stored != 0.0f && !std::isfinite(stored)) {
        Log::Warn("SpawnManager: the stored clock is not a number; a fresh day begins");
        stored = 0.0f;
    }
    if (stored != 0.0f) {
        // A shorter phase than the stored clock's run keeps the clock inside one phase.
        dayTimer = std::min(stored, TimePerDay);
        if (Prefs::GetInt(kIsDayKey) == 1) {
            // The phase is set before Pass, which reads it to choose its amounts. SwitchMorning
            // then clears, passes again and applies the look, as a switch during play does.
            isDay = true;
            Pass();
            SwitchMorning();
        } else {
            isDay = false;
            Pass();
            SwitchNight();
        }
    } else {
        // A fresh day makes one Pass and leaves sky, fog and lights as the scene has them.
        isDay = true;
        dayTimer = TimePerDay;
        Prefs::SetInt(kIsDayKey, 1);
        Pass();
    }
    eventTimer = EventsCycleTime;
    // The phase's loop is heard from the start; a flip cross-fades from there.
    t_morning = isDay ? 1.0f : 0.0f;
    t_night = isDay ? 0.0f : 1.0f;
}

void SpawnManager::OnStart() {
    Begin();
    // An x of exactly 0 counts as no stored position.
    if (Prefs::GetFloat(kPosXKey) != 0.0f) {
        const Vector3 stored{Prefs::GetFloat(kPosXKey), Prefs::GetFloat(kPosYKey), Prefs::GetFloat(kPosZKey)};
        if (!stored.IsFinite() || !wholeMap.Contains(stored.x, stored.z)) {
            Log::Warn(
                "SpawnManager: the stored position " +
                Log::Quote(std::to_string(stored.x) + ", " + std::to_string(stored.y) + ", " +
                           std::to_string(stored.z)) +
                " lies outside the map or is not a number; the player starts where the scene puts them");
        } else if (Entity* player = Player()) {
            player->transform().SetLocalPosition(stored);
        }
    }
    // The passes in Begin cleared round the place the scene gives the player; the stored position
    // may be somewhere else, so the surroundings are cleared once more.
    DespawnNearby();
}

void SpawnManager::OnFrame() {
    const float dt = Time::Delta();

    eventTimer -= dt;
    // The cycle restarts whatever the draw says. By day one draw in kSupplyOneIn brings an
    // airdrop, and the sample comes first because the helicopter appears over x and z.
    if (eventTimer < 0.0f) {
        eventTimer = EventsCycleTime;
        if (isDay && Random::Range(0, kSupplyOneIn) == 0) {
            SampleIn(wholeMap);
            SendHelicopter(true);
        }
    }

    dayTimer -= dt;
    if (dayTimer < 0.0f) {
        dayTimer = TimePerDay;
        isDay = !isDay;
        // `isDay` has already flipped, while clearing and refilling the map wait for the delay;
        // until then the ambience and the stingers below follow the new phase over the old
        // population.
        Schedule(isDay ? "SwitchMorning" : "SwitchNight", kSwitchDelay);
        if (Animator* overlay = MorningNightOverlay.Get()) overlay->Play(isDay ? "Morning" : "Night");
    }

    // The two volumes move in opposite directions by the frame's seconds, so a full fade takes one
    // second: at 0.02 s per frame, 50 frames.
    t_morning = Mathf::Clamp01(t_morning + (isDay ? dt : -dt));
    t_night = Mathf::Clamp01(t_night + (isDay ? -dt : dt));
    if (AudioSource* day = morningambience.Get()) day->SetVolume(t_morning);
    if (AudioSource* night = nightambience.Get()) night->SetVolume(t_night);

    if (!isDay) {
        // This countdown stands still by day and goes on from where it stopped when night returns.
        stingerRandomised -= dt;
        if (stingerRandomised < 0.0f) {
            stingerRandomised = Random::Range(kStingerMin, kStingerMax);
            if (AudioManager* sounds = AudioManager::instance.Get()) sounds->Play(kStinger);
        }
    }

    // Kills bring a helicopter by day only. Leaving here keeps both counters, so kills counted at
    // night can still bring one when day comes.
    if (!isDay) return;
    // If several flags are set, Hard goes before Medium and Medium before Easy; with none set the
    // threshold is 0 and this helicopter does not come.
    const int threshold = Hard ? kHardKills : Medium ? kMediumKills : Easy ? kEasyKills : 0;
    if (threshold > 0 && enemies_unsuspected_killed >= threshold) {
        enemies_unsuspected_killed = 0;
        SendHelicopter(false);
    }
    if (enemies_sus_killed >= kMercKills) {
        enemies_sus_killed = 0;
        SampleIn(wholeMap);
        SendHelicopter(false);
    }
}

void SpawnManager::OnQuit() { Quit(); }

void SpawnManager::Quit() {
    PrefsBatch batch;
    // Without a player the position keys keep their earlier values, while the clock is stored all
    // the same.
    if (const Entity* player = Player()) {
        const Vector3 at = player->transform().localPosition();
        Prefs::SetFloat(kPosXKey, at.x);
        Prefs::SetFloat(kPosYKey, at.y);
        Prefs::SetFloat(kPosZKey, at.z);
    }
    Prefs::SetFloat(kDayTimerKey, dayTimer);
    Prefs::SetInt(kIsDayKey, isDay ? 1 : 0);
}

void SpawnManager::SwitchMorning() {
    DaySwitch();
    ApplyLook(true);
}

void SpawnManager::SwitchNight() {
    DaySwitch();
    ApplyLook(false);
}

void SpawnManager::ApplyLook(bool day) {
    RenderSettings& settings = RenderSettings::Of(scene());
    // A phase without a sky material keeps the sky that is showing; fog and lights change in any
    // case.
    if (const std::shared_ptr<Material>& sky = day ? DayMaterial : NightMaterial) settings.skybox = sky;
    settings.fogColor = day ? fogDay : fogNight;
    // The listed lights are on by day and the flashlight by night.
    Activate(Lights, day);
    if (Entity* light = flashLight.Get()) light->SetActive(!day);
    if (DayNightLook* whole = look.Get()) whole->SetDay(day);
}

void SpawnManager::DaySwitch() {
    // All active pickups go, wherever they lie, but enemies only within kClearRadius of the
    // player. The loop walks a copy of the list, so clearing a box cannot disturb it, and the raw
    // pointers are dropped right after.
    ActiveComponents<vl::AmmoBox>::CopyOf(scene(), pickups_);
    for (vl::AmmoBox* box : pickups_) Clear(box->entity());
    pickups_.clear();
    if (const Entity* player = Player())
        ClearEnemiesNear(player->transform().position(), kClearRadius);
    enemiesAlerted = 0;
    // The pools are turned back after the clearing and before Pass, which fills the map anew and
    // so has to come last.
    RewindPools();
    Pass();
}

void SpawnManager::Pass() {
    const float hordes = isDay ? 1.0f : kNightHordes;
    const float ammo = isDay ? 1.0f : kNightAmmo;
    const float money = isDay ? 1.0f : kNightMoney;
    const float gold = isDay ? 1.0f : kNightGold;
    Hit hit;

    // From here on the list gathers the pooled enemies of this pass alone; SpawnEnemy adds them.
    placedPooled_.clear();
    // Gives x and z a place inside the inner area even if every count below is 0.
    SampleIn(innerArea);
    // Pass runs again at every switch, and this check keeps the repeating operation from being
    // queued a second time.
    if (!IsScheduled("CheckDistEnemyNormal"))
        ScheduleRepeating("CheckDistEnemyNormal", 0.0f, kSwitchOnPeriod);

    // Each loop runs while its index is below the real-valued count: 1.5 x 3 hordes makes 5.
    for (int i = 0; static_cast<float>(i) < hordes * static_cast<float>(zombie_horde_Number); ++i) {
        // One sample anchors the horde and each member is offset from it by up to kHordeSpread on
        // both axes. A member whose probe finds no ground is dropped without a retry, so a horde
        // can come out smaller.
        SampleIn(innerArea);
        for (int j = 0; j < zombies_in_horde; ++j)
            if (ProbeAt(x + Random::Range(0.0f, kHordeSpread), z + Random::Range(0.0f, kHordeSpread), hit))
                PlanEnemy(AnyZombie(), hit.point);
    }
    for (int i = 0; static_cast<float>(i) < hordes * static_cast<float>(roaming_Zombies); ++i) {
        SampleIn(innerArea);
        if (ProbeAt(x, z, hit)) PlanEnemy(AnyZombie(), hit.point);
    }
    // This count is not scaled by the phase, unlike the hordes and roaming zombies above.
    for (int i = 0; i < roaming_ExplosiveZombies; ++i) {
        SampleIn(innerArea);
        if (ProbeAt(x, z, hit)) PlanEnemy(Kind::ExplodingZombie, hit.point);
    }
    if (isDay) {
        for (int i = 0; i < merc_horde_Number; ++i) {
            SampleIn(innerArea);
            // The clearing meets the enemies this pass has placed so far.
            SpawnPlanned();
            // The ground is emptied before the squad's own members are planned, so a squad does
            // not remove itself; enemies of an earlier group within the radius can go.
            RemoveEnemiesNear({x, 5.0f, z}, kMercClearRadius, true);
            for (int j = 0; j < mercs_in_horde; ++j)
                if (ProbeAt(x + Random::Range(0.0f, kHordeSpread), z + Random::Range(0.0f, kHordeSpread),
                            hit))
                    PlanEnemy(AnyMercenary(), hit.point);
        }
    }
    PlacePickups(Pickup::Ammo, Place::InBuilding, numberofAmmoBoxinBuilding);
    // Part counts are rounded up: a factor of 0.5 on 5 boxes gives 2.5 and places 3.
    PlacePickups(Pickup::Ammo, Place::Anywhere,
                 static_cast<int>(std::ceil(ammo * static_cast<float>(numberofAmmoBox))));
    PlacePickups(Pickup::Money, Place::InBuilding, numberofMoneyInBuilding);
    // For money the total includes the share in buildings: a total of 20 with 5 in buildings
    // leaves 15 for anywhere. If the share exceeds the total, the difference is negative and
    // PlacePickups returns at once. Ammunition differs: its two counts add up.
    const int moneyTotal = static_cast<int>(std::ceil(money * static_cast<float>(numberofMoney)));
    PlacePickups(Pickup::Money, Place::Anywhere, moneyTotal - numberofMoneyInBuilding);
    for (int i = 0; static_cast<float>(i) < gold * static_cast<float>(numberofGold); ++i) {
        SampleIn(innerArea);
        if (ProbeAt(x, z, hit))
            PlanPickup(Placement::What::Gold, hit.point, Random::Range(kPlacedGoldMin, kPlacedGoldMax + 1));
    }
    // The rest of the plan must be spawned before DespawnNearby can remove enemies close to the
    // player, and that comes before the switching on, because the removal goes by "enemyCheck"
    // spheres that are still on.
    SpawnPlanned();
    DespawnNearby();
    SwitchOnPlacedNearby();
    ParkReleased();
}

void SpawnManager::PlacePickups(Pickup what, Place where, int count) {
    if (count <= 0) return;
    Hit hit;
    int placed = 0;
    // The budget is shared by the whole run, so quick finds leave more tries for the later ones.
    // Every probe counts against it, which ends the search with a warning on a map that has no
    // fitting spot.
    const long budget = static_cast<long>(count) * kMaxProbesPerPlacement;
    for (long attempts = 0; placed < count; ++attempts) {
        if (attempts >= budget) {
            Log::Warn("SpawnManager: " +
                      std::string(where == Place::InBuilding ? "no \"Bld\" building" : "nothing") +
                      " met by " + std::to_string(budget) + " probes; placed " + std::to_string(placed) +
                      " of " + std::to_string(count) + (what == Pickup::Ammo ? " ammunition" : " money") +
                      " pickups");
            return;
        }
        SampleIn(wholeMap);
        if (!ProbeAt(x, z, hit)) continue;
        // The name is read from the entity of the collider that was hit, not from its parents, and
        // "Bld" may stand anywhere in it, in this exact case.
        if (where == Place::InBuilding && hit.collider->entity().name().find("Bld") == std::string::npos)
            continue;
        ++placed;
        // The + 1 in the money draw makes kPlacedMoneyMax itself reachable.
        if (what == Pickup::Ammo)
            PlanPickup(Placement::What::Ammo, hit.point, 0);
        else
            PlanPickup(Placement::What::Money, hit.point, Random::Range(kPlacedMoneyMin, kPlacedMoneyMax + 1));
    }
}

void SpawnManager::PlanEnemy(Kind kind, const Vector3& at) {
    planned_.push_back({Placement::What::Enemy, kind, at, RandomYaw(), 0});
}

void SpawnManager::PlanPickup(Placement::What what, const Vector3& at, int amount) {
    // The enemy kind is a filler here; SpawnPlanned reads it for enemies only.
    planned_.push_back({what, Kind::Zombie, at, RandomYaw(), amount});
}

void SpawnManager::SpawnPlanned() {
    for (const Placement& p : planned_) {
        if (p.what == Placement::What::Enemy)
            SpawnEnemy(p.kind, p.at, p.yaw);
        else
            PlacePickup(p);
    }
    // Emptying the plan lets SpawnPlanned run several times within a pass, as before each
    // mercenary squad, without spawning an entry twice.
    planned_.clear();
}

// A placed pickup lies still where it was put (`Spawned`); ammunition is one from a crate as well.
void SpawnManager::PlacePickup(const Placement& p) {
    Entity* pickup = SpawnPickup(p.at, p.yaw);
    vl::AmmoBox* box = pickup != nullptr ? pickup->GetInChildren<vl::AmmoBox>(true) : nullptr;
    if (box == nullptr) return;
    // Partners, kind and amount are all in place before Spawn is called on the box.
    HandOverPartners(*box);
    SetKind(*box, p.what == Placement::What::Ammo, p.what == Placement::What::Money, p.what == Placement::What::Gold);
    if (p.what == Placement::What::Money) {
        box->Spawned = true;
        box->MoneyAmmount = p.amount;
    } else if (p.what == Placement::What::Gold) {
        box->Spawned = true;
        box->GoldAmmount = p.amount;
    }
    box->Spawn();
}

void SpawnManager::SampleIn(const SpawnArea& area) {
    x = Random::Range(area.xMin, area.xMax);
    z = Random::Range(area.zMin, area.zMax);
}

// Picks any of the surfaces along the ray, so under a roof the result may be the roof or a floor
// below it. Ground has made sure that there is at least one entry to draw from.
bool SpawnManager::Probe(const Vector3& from, Hit& chosen) {
    if (!Ground(from)) return false;
    chosen = hits_[static_cast<std::size_t>(Random::Range(0, static_cast<int>(hits_.size())))];
    return true;
}

bool SpawnManager::FirstGround(const Vector3& from, Hit& nearest) {
    if (!Ground(from)) return false;
    // Taking the front entry relies on hits ordered by distance; the filter in Ground keeps the
    // order it is given.
    nearest = hits_.front();
    return true;
}

bool SpawnManager::Ground(const Vector3& from) {
    // Down is the director's own down, so turning its transform would tilt every probe. Each call
    // fills hits_ anew, so a result has to be copied out before the next probe.
    Physics::RaycastAll(from, -transform().up(), hits_, kProbeLength, wall);
    // Bodies (pickups, enemies, drops) share the scenery's layers; nothing is placed on them.
    std::erase_if(hits_, [](const Hit& h) {
        // The parent test also catches a pickup whose collider reports no rigidbody.
        return h.rigidbody != nullptr || h.collider->entity().GetInParent<vl::AmmoBox>() != nullptr;
    });
    return !hits_.empty();
}

SpawnManager::Kind SpawnManager::AnyZombie() {
    return Random::Range(0, 2) == 0 ? Kind::Zombie : Kind::FastZombie;
}

SpawnManager::Kind SpawnManager::AnyMercenary() {
    const Kind mercs[] = {Kind::Rifle, Kind::Pistol, Kind::Shovel};
    return mercs[Random::Range(0, 3)];
}

void SpawnManager::SpawnEnemy(Kind kind, const Vector3& at, int yaw) {
    Entity* enemy = TakeCopy(TemplateOf(kind), at, Quaternion::identity());
    if (enemy == nullptr) return;
    vl::EnemyAI* ai = enemy->GetInChildren<vl::EnemyAI>(true);
    if (ai == nullptr) return;
    // All six flags are written each time, so a reused copy cannot keep one from an earlier kind.
    ai->PistolEnemy = kind == Kind::Pistol;
    ai->RifleEnemy = kind == Kind::Rifle;
    ai->MeleeEnemy = kind == Kind::Shovel;
    ai->ZombieEnemy = kind == Kind::Zombie;
    ai->FastZombieEnemy = kind == Kind::FastZombie;
    ai->ZombieExplosionEnemy = kind == Kind::ExplodingZombie;
    // The yaw goes to the entity that carries the EnemyAI, which may lie below the root; the root
    // itself is placed unturned.
    ai->transform().SetRotation(Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f));
    if (enemy->Get<PooledCopy>() != nullptr) placedPooled_.emplace_back(*enemy);
}

Entity* SpawnManager::SpawnPickup(const Vector3& at, int yaw) {
    return TakeCopy(AmmoBox, at, Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f));
}

void SpawnManager::Drop(const Vector3& position, bool gold, int amount) {
    // Drops go through Spawn, not through TakeCopy as placed pickups do, and `Spawned` is not set
    // for them here.
    Entity* pickup = Spawn(AmmoBox, position);
    vl::AmmoBox* box = pickup != nullptr ? pickup->GetInChildren<vl::AmmoBox>(true) : nullptr;
    if (box == nullptr) return;
    HandOverPartners(*box);
    // A drop is either money or gold, never ammunition, and the amount goes to the matching field.
    SetKind(*box, false, !gold, gold);
    (gold ? box->GoldAmmount : box->MoneyAmmount) = amount;
    box->Spawn();
    pickup->transform().SetRotation(Quaternion::Euler(
        Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)));
}

// A pass places a hundred pickups: the hub and the shop's gun names are found once, not by each.
void SpawnManager::HandOverPartners(vl::AmmoBox& box) {
    if (!shopLooked_) {
        // Set even when no shop is found, so the scene is searched at most once.
        shopLooked_ = true;
        if (const WeaponManager* shop = Scene::Find<WeaponManager>(true)) gunNames_ = shop->Primary_Names;
    }
    // Only empty fields are filled: a box that brings its own hub or gun names keeps them.
    if (!box.lvlmanager) box.lvlmanager = lvlmanager;
    if (box.GunNames.empty()) box.GunNames = gunNames_;
}

void SpawnManager::SpawnMoneyMercs(const Vector3& position) {
    // Gold comes when the draw is 0, one time in kMercGoldOneIn; otherwise the amount of money
    // lies between the two limits, both included.
    if (Random::Range(0, kMercGoldOneIn) == 0)
        Drop(position, true, kMercGold);
    else
        Drop(position, false, Random::Range(kMercMoneyMin, kMercMoneyMax + 1));
}

void SpawnManager::SpawnMoneyHelicopter(const Vector3& position) {
    if (Random::Range(0, kHeliGoldOneIn) != 0)
        Drop(position, false, kHeliMoney);
    else
        Drop(position, true, kHeliGold);
}

void SpawnManager::SpawnAmmo(const Vector3& position, int amount) {
    // The scheduled operation takes no arguments, so the request waits in these two members, which
    // hold one request at a time.
    tempPos = position;
    tempAmount = amount;
    Schedule("SpawnAmmoTimer", kSpawnAmmoDelay);
}

void SpawnManager::SpawnAmmoTimer() {
    Hit hit;
    for (int i = 0; i < tempAmount; ++i) {
        x = Random::Range(tempPos.x - kAmmoSpread, tempPos.x + kAmmoSpread);
        z = Random::Range(tempPos.z - kAmmoSpread, tempPos.z + kAmmoSpread);
        // The ray starts kAmmoProbeRise above the given position and takes the first ground, so a
        // roof higher than that is not met. A box without ground below it is left out.
        if (FirstGround({x, tempPos.y + kAmmoProbeRise, z}, hit)) PlanPickup(Placement::What::Ammo, hit.point, 0);
    }
    SpawnPlanned();
}

void SpawnManager::SpawnMercs(const Vector3& position) {
    Hit hit;
    for (int i = 0; i < mercs_in_horde; ++i) {
        // Members spread to both sides of the position, and the first ground below kProbeHeight is
        // taken, which is the topmost surface there. Local coordinates leave x and z as the last
        // sample set them.
        const Vector3 from{position.x + Random::Range(-kSquadSpread, kSquadSpread), kProbeHeight,
                           position.z + Random::Range(-kSquadSpread, kSquadSpread)};
        if (FirstGround(from, hit)) PlanEnemy(AnyMercenary(), hit.point);
    }
    SpawnPlanned();
    SwitchOnPlacedNearby();
}

void SpawnManager::SpawnZombies(const Vector3& position) {
    Hit hit;
    for (int i = 0; i < zombies_in_horde; ++i) {
        const Vector3 from{position.x + Random::Range(-kSquadSpread, kSquadSpread), kProbeHeight,
                           position.z + Random::Range(-kSquadSpread, kSquadSpread)};
        // AnyZombie draws from two kinds, so no exploding zombie comes this way.
        if (FirstGround(from, hit)) PlanEnemy(AnyZombie(), hit.point);
    }
    SpawnPlanned();
    SwitchOnPlacedNearby();
}

void SpawnManager::SendHelicopter(bool airdrop) {
    if (!Templates::Exists(AttackHelicopter)) return;  // no helicopter in this build: nobody comes
    // Appears over the current x and z; a caller that wants a new place samples first.
    Entity* heli = Spawn(AttackHelicopter, {x, kHelicopterHeight, z});
    if (heli == nullptr) return;
    if (HelicopterSortie* sortie = heli->GetInChildren<HelicopterSortie>(true)) sortie->Airdrop = airdrop;
}

void SpawnManager::DespawnNearby() {
    if (const Entity* player = Player())
        RemoveEnemiesNear(player->transform().position(), kDespawnRadius, true);
}

namespace {

// Whether a collider of an enemy's, on and tagged `tag`, lies within `radius` of `centre`.
bool Reaches(const Collider* c, std::string_view tag, const Vector3& centre, float radius) {
    // Measures to the entity's position and ignores the collider's size, unlike SphereMeets.
    // Comparing squares saves the root.
    return c != nullptr && c->enabled() && c->entity().activeInHierarchy() && c->entity().CompareTag(tag) &&
           (c->entity().transform().position() - centre).sqrMagnitude() <= radius * radius;
}

// Whether an enemy root's "enemyCheck" sphere, on, overlaps the ball of `radius` round `centre`.
bool SphereMeets(const SphereCollider* sphere, const Vector3& centre, float radius) {
    if (sphere == nullptr || !sphere->enabled() || !sphere->entity().activeInHierarchy() ||
        !sphere->entity().CompareTag("enemyCheck"))
        return false;
    const Transform& t = sphere->entity().transform();
    const Vector3 scale = t.lossyScale();
    // The largest axis scale counts, without its sign. With a ball of 20, a sphere radius of 3 and
    // a scale of (1, 2, -1), the reach is 20 + 3 x 2 = 26.
    const float reach = radius + sphere->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return (t.TransformPoint(sphere->center) - centre).sqrMagnitude() <= reach * reach;
}

}  // namespace

// These clears take only the roots' "enemyCheck" spheres that overlap the ball, so an enemy switched on
// near the player stays. They are found among the enemy roots switched on, by the same sphere test the
// physics world would make: the pass has just moved its copies, and a query would first bring the
// whole physics world up to date with them.
void SpawnManager::RemoveEnemiesNear(const Vector3& centre, float radius, bool logEach) {
    ActiveComponents<CheckEnable>::CopyOf(scene(), roots_);
    for (CheckEnable* proximity : roots_) {
        Entity& root = proximity->entity();
        // Skips copies that are released but still switched on: they are already back in their
        // pool.
        if (!PooledCopy::InWorld(root)) continue;
        if (!SphereMeets(proximity->cc.Get(), centre, radius)) continue;
        // Put away at once, so the pass that follows (and its own despawn) no longer meets them.
        PutAway(root);
        if (logEach) Log::Info("despawned");
    }
    roots_.clear();
}

void SpawnManager::ClearEnemiesNear(const Vector3& centre, float radius) {
    ActiveComponents<CheckEnable>::CopyOf(scene(), roots_);
    for (CheckEnable* proximity : roots_) {
        Entity& root = proximity->entity();
        if (!PooledCopy::InWorld(root)) continue;
        const Entity* content = proximity->prefab.Get();
        // Takes an enemy through either state: by its sphere while that is on, or by the content's
        // "enemy" collider once the content is on. RemoveEnemiesNear looks at the sphere alone.
        if (Reaches(proximity->cc.Get(), "enemyCheck", centre, radius) ||
            (content != nullptr && Reaches(content->Get<Collider>(), "enemy", centre, radius)))
            Clear(root);
    }
    roots_.clear();
}

void SpawnManager::CountNearbyEnemies() {
    const Entity* player = Player();
    if (player == nullptr) return;
    // nearby_ is shared with CheckDistEnemyNormal, so its entries are good only until the next
    // query.
    Physics::OverlapSphere(player->transform().position(), kCountRadius, nearby_);
    int count = 0;
    for (const Collider* c : nearby_)
        if (c->entity().CompareTag("enemy")) ++count;
    // An empty count keeps the last one: only a switch resets it.
    if (count > 0) enemiesAlerted = count;
}

void SpawnManager::CheckDistEnemyNormal() {
    const Entity* player = Player();
    if (player == nullptr) return;
    // Asks for all layers and for trigger colliders too, then narrows the result by tag to the
    // proximity spheres, whose Enable is called on every round that finds them.
    Physics::OverlapSphere(player->transform().position(), kSwitchOnRadius, nearby_, LayerMask::Everything(),
                           QueryTriggers::Collide);
    for (const Collider* c : nearby_) {
        if (!c->entity().CompareTag("enemyCheck")) continue;
        if (CheckEnable* check = c->entity().Get<CheckEnable>()) check->Enable();
    }
}

}  // namespace vl
