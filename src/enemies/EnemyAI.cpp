#include "enemies/EnemyAI.h"

#include <cmath>

#include "enemies/BodyMesh.h"
#include "enemies/CheckEnable.h"
#include "enemies/EnemyHealth.h"
#include "enemies/RaycastDirection.h"
#include "flow/Levelmanager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/movement/DetectObstruction.h"

namespace vl {

VL_FIELDS(EnemyAI, PistolEnemy, MeleeEnemy, RifleEnemy, ZombieEnemy, FastZombieEnemy, ZombieExplosionEnemy,
          CanPatrol, health, IsAlerted, tempAlert, LineOfSight, BlockedbyEnemy, sqrdist, StopLookDistance,
          enemyWallLayer, DetectPlayer, GroundRay, ForwardRay, anim, rb, isAction, objtemp, melee_once,
          initialpos, lastPos, relativeTransform, Player, lvlmanager, checkenable, zombiesoundTimer,
          actionTimer, dead, MoneyPrefab)
VL_FIELDS(EnemyAI, pistol_HP, rifle_HP, pistolAnim, rifleAnim, pistol_enemy_objects, rifle_enemy_objects,
          spine, pistol_offsetrotation, rifle_offsetrotation, defaultrot, rot, rotlocal, shoot_timer,
          bulletsFired, rifle_shotsfired, reloading, Pistol_Fire_Rate, Rifle_Fire_Rate, Pistol_WalkSpeed,
          Rifle_WalkSpeed, muzzle, rifle_muzzle, bullet, Pistol, Rifle)
VL_FIELDS(EnemyAI, meleeShovelHP, meleeAnimator, melee_shovel_objects, melee_rotoffset, Shovel_Attack_Rate,
          Shovel_Dodge_Rate, Shovel_WalkSpeed, Shovel_Dash_Speed, shovel_attackTimer, dodge_timer,
          detectAttack, detectClose)
VL_FIELDS(EnemyAI, ZombieNormalHP, ZombieNormalAnimator, zombieMeshes, meshrend, zombienormal_objects,
          zombie_rotoffset, FastZombieHP, FastZombieSpeed, Zombie_Attack_Rate, Zombie_WalkSpeed, walkspeed,
          attackTimer, zombie_detectAttack, zombie_detectClose, ZombieExplosionHP, zombieExplosionMesh,
          zombieExplosion_objects, ExplosionGFX, maxMoveDistance, movetimer, y, zombieIdles, zombieHit)
VL_OPERATIONS(EnemyAI, CheckLOS, LastPos, LastPos2, GroundMove, FinishAction, open, close, FinishReload,
              Alerted, AlertOthers, Action, ActionNoTimer, DIE, Explode)

namespace {

constexpr float kLastPos2Delay = 0.1f;      // s after LastPos: the movement estimate's sample span
constexpr float kEyeHeight = 1.0f;          // m above the enemy's position where its sight starts
constexpr float kZombieScale = 1.1f;        // zombie bodies are drawn a little larger
constexpr float kFastForwardPeriod = 0.3f;  // s between forward casts of a fast zombie
constexpr float kForwardPeriod = 0.5f;      // s between forward casts of every other walker
constexpr float kAnimSpeedSpread = 0.3f;    // zombies' animation speeds differ by up to this
constexpr float kGroundSnapTolerance = 1e-3f;  // m: a ground height nearer than this is kept
const Quaternion kGunSpineRest = Quaternion::Euler(-207.0f, 3.7f, 16.0f);
// m, level, from the player's centre: nearer, an enemy's arms and weapon reach into the first-person
// camera's near volume (a biting zombie's hands reach 0.8 m ahead of it, the near plane is 0.3 m out and
// a blow shakes the view by a tenth of a metre). Every close fighter's reach and hit volumes still meet
// the player from here.
constexpr float kPersonalSpace = 1.4f;
// The shovel mercenary's swing carries the blade through head height well ahead of its hands, so it
// stands off farther; its striking-range and hit volumes reach the player from there.
constexpr float kShovelPersonalSpace = 2.2f;

void SetAllActive(const std::vector<Ref<Entity>>& objects, bool active) {
    for (const Ref<Entity>& object : objects)
        if (Entity* e = object.Get()) e->SetActive(active);
}

void SetSensorActive(const Ref<DetectObstruction>& sensor, bool active) {
    if (DetectObstruction* s = sensor.Get()) s->entity().SetActive(active);
}

void WearLook(BodyMesh* body, const std::string& look) {
    if (body != nullptr) body->SetMesh(look);
}

}  // namespace

EnemyAI::~EnemyAI() = default;

void EnemyAI::OnStart() {
    if (Rigidbody* body = rb.Get()) body->isKinematic = true;

    ScheduleRepeating("CheckLOS", kCheckLOSPeriod, kCheckLOSPeriod);
    ScheduleRepeating("LastPos", kLastPosPeriod, kLastPosPeriod);
    if (RaycastDirection* ground = GroundRay.Get()) ground->StartRaycast(kGroundCheckPeriod);
    ScheduleRepeating("GroundMove", kGroundMovePeriod, kGroundMovePeriod);

    checkenable = GetInParent<CheckEnable>();
    lvlmanager = scene().FindComponent<Levelmanager>();
    if (Levelmanager* hub = lvlmanager.Get()) {
        Player = hub->PlayerMovement;
        spawnManager = hub->spawnmanager;
    }
    health = Get<EnemyHealth>();
    initialpos = transform().position();
    // The repeats' first runs, once the player is known: a first frame with no distance sample would
    // let a sensor alert an enemy whose player stands beyond its look range, and spread that alert.
    CheckLOS();
    LastPos();
    GroundMove();

    SetUpType();
    zombiesoundTimer = Random::Range(3.0f, 5.0f);
}

// Switched on again, the enemy stands at home: the distance it took before the jump would switch it
// off again at once.
void EnemyAI::OnEnable() { CheckLOS(); }

void EnemyAI::SetUpType() {
    EnemyHealth* hp = health.Get();
    Animator* body = anim.Get();
    Transform* model = body != nullptr ? &body->transform() : nullptr;
    auto setHealth = [hp](int value) {
        if (hp != nullptr) hp->Health = static_cast<float>(value);
    };
    auto setController = [body](const std::string& name) {
        if (body != nullptr && !name.empty()) body->SetController(name);
    };
    auto setAnimSpeed = [body](float base) {
        const float speed = base + Random::Range(-kAnimSpeedSpread, kAnimSpeedSpread);
        if (body != nullptr) body->speed = speed;
    };

    if (PistolEnemy) {
        setHealth(pistol_HP);
        setController(pistolAnim);
        defaultrot = kGunSpineRest;
        shoot_timer = Pistol_Fire_Rate;
    }
    SetAllActive(pistol_enemy_objects, PistolEnemy);

    if (RifleEnemy) {
        setHealth(rifle_HP);
        setController(rifleAnim);
        defaultrot = kGunSpineRest;
    }
    SetAllActive(rifle_enemy_objects, RifleEnemy);

    if (MeleeEnemy) {
        if (model != nullptr) model->SetLocalRotation(Quaternion::Euler(melee_rotoffset));
        setHealth(meleeShovelHP);
        setController(meleeAnimator);
        shovel_attackTimer = Shovel_Attack_Rate;
        dodge_timer = Shovel_Dodge_Rate;
        CanPatrol = true;
        if (RaycastDirection* forward = ForwardRay.Get()) forward->StartRaycast(kForwardPeriod);
    }
    SetAllActive(melee_shovel_objects, MeleeEnemy);

    if (!ZombieExplosionEnemy) SetAllActive(zombieExplosion_objects, false);

    const bool anyZombie = ZombieEnemy || FastZombieEnemy || ZombieExplosionEnemy;
    if (anyZombie) {
        const bool onlyFast = FastZombieEnemy && !ZombieEnemy && !ZombieExplosionEnemy;
        if (RaycastDirection* forward = ForwardRay.Get())
            forward->StartRaycast(onlyFast ? kFastForwardPeriod : kForwardPeriod);
        if (!zombieMeshes.empty()) {
            const std::string& look =
                zombieMeshes[static_cast<size_t>(Random::Range(0, static_cast<int>(zombieMeshes.size())))];
            WearLook(meshrend.Get(), look);
        }
        if (model != nullptr) {
            model->SetLocalScale({kZombieScale, kZombieScale, kZombieScale});
            model->SetLocalRotation(Quaternion::Euler(zombie_rotoffset));
        }
        setHealth(ZombieNormalHP);
        walkspeed = Zombie_WalkSpeed;
        setController(ZombieNormalAnimator);
        attackTimer = Zombie_Attack_Rate;
        CanPatrol = true;
    }
    SetAllActive(zombienormal_objects, anyZombie);
    // The striking-range sensors stay on only for the types that read them: each live one is a trigger
    // the physics keeps placed as the enemy moves.
    SetSensorActive(detectClose, MeleeEnemy);
    SetSensorActive(zombie_detectClose, anyZombie);

    if (ZombieEnemy) setAnimSpeed(1.0f);
    if (FastZombieEnemy) {
        setHealth(FastZombieHP);
        walkspeed = static_cast<float>(FastZombieSpeed);
        setAnimSpeed(2.0f);
    }
    if (ZombieExplosionEnemy) {
        constexpr size_t kBlastRoom = 512;  // colliders within the blast: a crowd's capsules, sensors and bones
        blastFound_.reserve(kBlastRoom);
        blastStruck_.reserve(kBlastRoom);
        attackTimer = 1.0f;
        setAnimSpeed(1.0f);
        setHealth(ZombieExplosionHP);
        walkspeed = Zombie_WalkSpeed;
        WearLook(meshrend.Get(), zombieExplosionMesh);
        SetAllActive(zombieExplosion_objects, true);
    }
}

void EnemyAI::OnFrame() {
    EnemyHealth* hp = health.Get();
    // A dead enemy does not act, even when its template forgot to name this behaviour in toDisable.
    if (hp != nullptr && hp->Dead) return;

    if (const RaycastDirection* ground = GroundRay.Get(); ground != nullptr && !ground->Obstruction) {
        if (hp != nullptr) {
            hp->Health = 0.0f;
            hp->UpdateHealth();
        }
        return;
    }

    if (IsAlerted && !tempAlert) {
        tempAlert = true;
        AlertOthers();
    }
    if (!IsAlerted) tempAlert = false;

    if (const DetectObstruction* sensor = DetectPlayer.Get(); sensor != nullptr && sensor->Obstruction)
        IsAlerted = true;
    if (hp != nullptr && hp->OnHealthDecrease) IsAlerted = true;

    if (IsAlerted && sqrdist > StopLookDistance * StopLookDistance) IsAlerted = false;

    if (CheckEnable* sw = checkenable.Get(); sw != nullptr && sqrdist > kSwitchOffSqrDist && sw->IsEnabled) {
        sw->Disable();
        transform().SetPosition(initialpos);
        return;
    }

    // A handler may end this enemy (the exploding zombie blows itself up); the rest then stand still.
    auto acting = [this] { return enabled() && entity().activeInHierarchy() && !IsDestroyed(); };
    if (PistolEnemy) PistolHandler();
    if (RifleEnemy && acting()) RifleHandler();
    if (MeleeEnemy && acting()) ShovelHandler();
    if ((ZombieEnemy || FastZombieEnemy) && acting()) ZombieHandler();
    if (ZombieExplosionEnemy && acting()) ExplodingZombieHandler();
    if ((ZombieEnemy || FastZombieEnemy || ZombieExplosionEnemy) && acting()) Voices();
    // The exploding zombie walks on until its sensor has the player: its blast ends it there.
    if (!ZombieExplosionEnemy && acting()) KeepOutOfView();
}

// Walks and lunges end at the player's personal space: the enemy is set back to its edge, and a loose
// body loses the speed that carried it in.
void EnemyAI::KeepOutOfView() {
    const Entity* player = Player.Get();
    if (player == nullptr) return;
    Transform& t = transform();
    const Vector3 centre = player->transform().position();
    const Vector3 here = t.position();
    Vector3 away{here.x - centre.x, 0.0f, here.z - centre.z};
    const float space = MeleeEnemy ? kShovelPersonalSpace : kPersonalSpace;
    const float sqr = away.sqrMagnitude();
    if (sqr >= space * space) return;
    if (sqr > 1e-8f) {
        away = away / std::sqrt(sqr);
    } else {
        const Vector3 back = -t.forward();
        away = Vector3{back.x, 0.0f, back.z};
        away = away.sqrMagnitude() > 1e-8f ? away.normalized() : Vector3{0.0f, 0.0f, -1.0f};
    }
    t.SetPosition({centre.x + away.x * space, here.y, centre.z + away.z * space});
    if (Rigidbody* body = rb.Get(); body != nullptr && !body->isKinematic) {
        const Vector3 v = body->velocity();
        const float in = Vector3::Dot(v, away);
        if (in < 0.0f) body->SetVelocity(v - away * in);
    }
}

void EnemyAI::OnAfterFrame() {
    if (const EnemyHealth* hp = health.Get(); hp != nullptr && hp->Dead) return;
    if (PistolEnemy || RifleEnemy) AimGun();
}

void EnemyAI::CheckLOS() {
    const Entity* player = Player.Get();
    if (player == nullptr) return;
    const Vector3 position = transform().position();
    const Vector3 target = player->transform().position();
    sqrdist = (target - position).sqrMagnitude();
    if (!IsAlerted) return;

    LineOfSight = true;
    BlockedbyEnemy = false;
    Hit hit;
    if (!Physics::Linecast(position + Vector3::up() * kEyeHeight, target, hit, enemyWallLayer,
                           QueryTriggers::Ignore))
        return;
    const Entity& blocker = hit.collider->entity();
    if (blocker.CompareTag("Wall")) {
        LineOfSight = false;
    } else if (blocker.CompareTag("enemy")) {
        LineOfSight = false;
        BlockedbyEnemy = true;
    }
}

// Without a director no cap holds the alert back.
bool EnemyAI::AlertCapReached() const {
    const SpawnDirector* director = spawnManager.Get();
    return director != nullptr && director->enemiesAlerted > kAlertCap;
}

void EnemyAI::Alerted() {
    if (AlertCapReached() || IsAlerted) return;
    IsAlerted = true;
    tempAlert = true;
}

void EnemyAI::AlertOthers() {
    if (AlertCapReached()) return;
    const Vector3 position = transform().position();
    Physics::OverlapSphere(position, kAlertRadius, nearby_);
    for (Collider* collider : nearby_) {
        Entity& other = collider->entity();
        if (!other.CompareTag("enemy")) continue;
        if ((other.transform().position() - position).sqrMagnitude() >= kAlertRadius * kAlertRadius) continue;
        EnemyAI* neighbour = other.Get<EnemyAI>();
        if (neighbour == nullptr || neighbour == this) continue;
        if (neighbour->AlertCapReached() || neighbour->IsAlerted) continue;
        neighbour->IsAlerted = true;
        neighbour->tempAlert = true;
    }
}

void EnemyAI::LastPos() {
    lastPos = transform().position();
    Schedule("LastPos2", kLastPos2Delay);
}

void EnemyAI::LastPos2() { relativeTransform = transform().position() - lastPos; }

void EnemyAI::GroundMove() {
    const RaycastDirection* ground = GroundRay.Get();
    if (ground == nullptr || !ground->Obstruction || isAction) return;
    Vector3 position = transform().position();
    // On level ground the ray's hit wobbles by a tenth of a millimetre from cast to cast; following
    // that would mark the whole body as moved, and the next query would re-place all the physics.
    if (std::fabs(position.y - ground->hitpoint.y) < kGroundSnapTolerance) return;
    position.y = ground->hitpoint.y;
    transform().SetPosition(position);
}

void EnemyAI::Action(float time) {
    isAction = true;
    Schedule("FinishAction", time);
    Rigidbody* body = rb.Get();
    if (body == nullptr || !body->isKinematic) return;
    body->isKinematic = false;
    // A window starts from rest: the body would otherwise keep the speed its last set position implies
    // (a ground snap throws it up or down). Callers set their lunge or pull after opening the window.
    body->SetVelocity(Vector3::zero());
}

const char* EnemyAI::DisarmState() const {
    const EnemyHealth* h = health.Get();
    if (h == nullptr || h->Dead) return nullptr;
    if (PistolEnemy) return "DisarmPistol";
    if (RifleEnemy) return "DisarmSMG";
    return nullptr;
}

void EnemyAI::ActionNoTimer() { isAction = true; }

void EnemyAI::FinishAction() {
    isAction = false;
    if (Rigidbody* body = rb.Get()) body->isKinematic = true;
}

void EnemyAI::EnableObject(Ref<Entity> obj, float timeopen, float timeend) {
    objtemp = obj;
    Schedule("open", timeopen);
    Schedule("close", timeend);
}

void EnemyAI::open() {
    if (Entity* volume = objtemp.Get()) volume->SetActive(true);
}

void EnemyAI::close() {
    melee_once = false;
    if (Entity* volume = objtemp.Get()) volume->SetActive(false);
}

}  // namespace vl
