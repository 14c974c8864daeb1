// The close-combat enemies: the shovel mercenary (patrol, chase, swing, dodge), the zombie and the fast
// zombie (patrol, chase, bite), the exploding zombie (chase, fuse, blast) and the zombies' voices.
#include <vector>

#include "audio/AudioManager.h"
#include "audio/Captions.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemySteering.h"
#include "enemies/RaycastDirection.h"
#include "flow/Levelmanager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/combat/NewPlayer.h"
#include "player/movement/DetectObstruction.h"

namespace vl {

namespace {

constexpr float kActionDamp = 0.2f;       // s, damping of the "Action" float
constexpr float kMovingDistance = 0.05f;  // m over the 0.1 s movement sample that counts as walking
constexpr float kTurnRate = 5.0f;         // per second: blend factor of patrol and shovel turns
constexpr float kZombieTurnRate = 7.0f;
constexpr float kFade = 0.2f;               // normalized cross-fade into "hitreaction" and "Attack"
constexpr float kLunge = 1.5f;              // s of the swing's and the bite's action window
constexpr float kShortAction = 1.0f;        // s of the hit reaction's and the dodge's action window
constexpr float kShovelPatrolPause = 2.0f;  // s before a new patrol heading, plus up to 2 s
constexpr float kZombiePatrolPause = 4.0f;
constexpr float kPatrolPauseSpread = 2.0f;
constexpr float kSwingOpen = 0.2f, kSwingClose = 0.3f;  // s after the swing: the hit volume is live
constexpr float kBiteOpen = 0.5f, kBiteClose = 0.6f;
constexpr float kBiteLungeSpeed = 3.0f;   // m/s
constexpr float kFuseSqrDistance = 4.0f;  // closer than 2 m the fuse burns
constexpr float kBlastRadius = 5.0f;
constexpr float kBlastEnemyDamage = 20.0f;
constexpr float kBlastPush = 5.0f;   // m/s upwards and outwards given to loose bodies
constexpr float kGruntPause = 2.0f;  // s between grunts in action windows
// A groan within this many metres of the player is captioned as a zombie nearby.
constexpr float kNearbyCaptionDistance = 15.0f;
constexpr const char* kNearbyCaption = "zombienear";

bool Reports(const Ref<DetectObstruction>& sensor) { return sensor && sensor->Obstruction; }
bool Blocked(const Ref<RaycastDirection>& ray) { return ray && ray->Obstruction; }

float CloseAction(const EnemyAI& e) {
    if (!e.IsAlerted && !e.CanPatrol) return 0.0f;
    return e.relativeTransform.sqrMagnitude() > kMovingDistance * kMovingDistance ? 2.0f : 1.0f;
}

void WriteAction(const EnemyAI& e) {
    if (Animator* a = e.anim.Get()) a->SetFloat("Action", CloseAction(e), kActionDamp, Time::Delta());
}

bool HitReaction(EnemyAI& e) {
    const EnemyHealth* h = e.health.Get();
    if (h == nullptr || !h->OnHealthHalved) return false;
    if (Animator* a = e.anim.Get()) a->CrossFade("hitreaction", kFade);
    e.Action(kShortAction);
    return true;
}

void Walk(EnemyAI& e, float speed) {
    Transform& t = e.transform();
    t.SetPosition(t.position() + t.forward() * (speed * Time::Delta()));
}

void Patrol(EnemyAI& e, float walkSpeed, float pause) {
    const float dt = Time::Delta();
    Transform& t = e.transform();
    e.movetimer -= dt;
    if (e.movetimer < 0.0f) {
        const Vector3 home = e.initialpos - t.position();
        if (home.sqrMagnitude() > e.maxMoveDistance * e.maxMoveDistance)
            e.y = steering::YawOf(home);
        else
            e.y = Random::Range(0.0f, 360.0f);
        e.movetimer = pause + Random::Range(0.0f, kPatrolPauseSpread);
    }
    t.SetRotation(Quaternion::Lerp(t.rotation(), steering::Heading(e.y), dt * kTurnRate));
    if (!Blocked(e.ForwardRay)) Walk(e, walkSpeed * 0.5f);
}

void TurnTowards(EnemyAI& e, const Vector3& direction, float rate) {
    steering::TurnLocal(e.transform(), steering::YawOf(direction), Time::Delta() * rate);
}

// The player's vitals: the hub's, else the ones under the collider that filled the hit volume.
NewPlayer* Victim(const EnemyAI& e, const DetectObstruction& volume) {
    if (const Levelmanager* hub = e.lvlmanager.Get())
        if (NewPlayer* p = hub->newplayer.Get()) return p;
    if (!volume.Object.empty())
        if (const Entity* hit = volume.Object[0].Get()) return hit->GetInChildren<NewPlayer>(true);
    return nullptr;
}

// Hit delivery of an open volume: one hit per opening. A closed volume hears no exit from the physics,
// so what it reported when it closed is stale and hits nobody.
void DeliverHit(EnemyAI& e, const Ref<DetectObstruction>& volume, float damage) {
    if (!Reports(volume) || !volume->entity().activeInHierarchy() || e.melee_once) return;
    e.melee_once = true;
    if (NewPlayer* p = Victim(e, *volume)) p->TakeDamageCamShake(damage, 2.0f, 7.0f);
}

// Opens a hit volume for one attack; its stale report from the last close is dropped first, so a
// player who has walked away since is not hit the moment it opens.
void ArmVolume(EnemyAI& e, const Ref<DetectObstruction>& volume, float open, float close) {
    DetectObstruction* v = volume.Get();
    if (v == nullptr) return;
    v->Clear();
    e.EnableObject(&v->entity(), open, close);
}

// The engaged walker's approach: the level direction to the player, turned to and walked along unless
// an action window is open or the player is already within `reach`. False without a player.
bool Approach(EnemyAI& e, const Ref<DetectObstruction>& reach, float speed, float turnRate, Vector3& dir) {
    const Entity* player = e.Player.Get();
    if (player == nullptr) return false;
    dir = player->transform().position() - e.transform().position();
    dir.y = 0.0f;
    if (!e.isAction) TurnTowards(e, dir, turnRate);
    if (!Reports(reach) && !e.isAction && !Blocked(e.ForwardRay)) Walk(e, speed);
    return true;
}

void SetVelocity(const EnemyAI& e, const Vector3& velocity) {
    if (Rigidbody* body = e.rb.Get()) body->SetVelocity(velocity);
}

}  // namespace

void EnemyAI::ShovelHandler() {
    DeliverHit(*this, detectAttack, 40.0f);
    if (HitReaction(*this)) shovel_attackTimer = 1.0f;
    if (!IsAlerted) Patrol(*this, Shovel_WalkSpeed, kShovelPatrolPause);
    WriteAction(*this);
    if (BlockedbyEnemy) dodge_timer = 0.0f;
    if (!LineOfSight || !IsAlerted) return;

    Vector3 dir;
    if (!Approach(*this, detectClose, Shovel_WalkSpeed, kTurnRate, dir) || !Reports(DetectPlayer)) return;

    const float dt = Time::Delta();
    if (Reports(detectClose) && !isAction) {
        shovel_attackTimer -= dt;
        if (shovel_attackTimer < 0.0f) {
            shovel_attackTimer = Shovel_Attack_Rate + Random::Range(0.0f, Shovel_Attack_Rate);
            Action(kLunge);
            SetVelocity(*this, dir.normalized() * Shovel_Dash_Speed);
            if (Animator* a = anim.Get()) a->Play("Attack");
            ArmVolume(*this, detectAttack, kSwingOpen, kSwingClose);
        }
    }
    dodge_timer -= dt;
    if (dodge_timer < 0.0f && !isAction) {
        Action(kShortAction);
        dodge_timer = Shovel_Dodge_Rate + Random::Range(0.0f, Shovel_Dodge_Rate);
        const Transform& t = transform();
        const int way = Random::Range(0, 3);
        const Vector3 away = way == 0 ? t.right() : way == 1 ? -t.right() : -t.forward();
        SetVelocity(*this, away * Shovel_Dash_Speed);
        if (Animator* a = anim.Get()) a->Play("Dodge");
    }
}

void EnemyAI::ZombieHandler() {
    DeliverHit(*this, zombie_detectAttack, 20.0f);
    HitReaction(*this);
    if (!IsAlerted && !isAction) Patrol(*this, walkspeed, kZombiePatrolPause);
    WriteAction(*this);
    if (!LineOfSight || !IsAlerted) return;

    Vector3 dir;
    if (!Approach(*this, zombie_detectClose, walkspeed, kZombieTurnRate, dir)) return;
    if (!Reports(DetectPlayer) || !Reports(zombie_detectClose) || isAction) return;

    attackTimer -= Time::Delta();
    if (attackTimer < 0.0f) {
        attackTimer = Zombie_Attack_Rate + Random::Range(0.0f, Zombie_Attack_Rate);
        Action(kLunge);
        SetVelocity(*this, dir.normalized() * kBiteLungeSpeed);
        if (Animator* a = anim.Get()) a->CrossFade("Attack", kFade);
        ArmVolume(*this, zombie_detectAttack, kBiteOpen, kBiteClose);
    }
}

void EnemyAI::ExplodingZombieHandler() {
    HitReaction(*this);
    WriteAction(*this);
    if (!LineOfSight || !IsAlerted) return;

    const Entity* player = Player.Get();
    if (player == nullptr) return;
    const Vector3 d = player->transform().position() - transform().position();
    TurnTowards(*this, d, kTurnRate);
    if (!Reports(zombie_detectClose) && !isAction && !Blocked(ForwardRay)) Walk(*this, walkspeed);
    if (d.sqrMagnitude() < kFuseSqrDistance) attackTimer -= Time::Delta();
    if (Reports(DetectPlayer) && attackTimer < 0.0f) {
        Explode();
        if (AudioManager* sounds = AudioManager::instance.Get()) sounds->Play("explosion");
    }
}

void EnemyAI::Explode() {
    const Vector3 centre = transform().position();
    if (!ExplosionGFX.empty()) Spawn(ExplosionGFX, centre);
    // Taken by reference before any damage: a neighbouring exploding zombie killed by this blast
    // explodes inside the loop (into its own lists) and may end colliders of this list.
    Physics::OverlapSphere(centre, kBlastRadius, blastFound_);
    std::vector<Ref<Collider>>& struck = blastStruck_;
    struck.assign(blastFound_.begin(), blastFound_.end());

    if (EnemyHealth* own = health.Get()) {
        own->Health = 0.0f;
        own->UpdateHealth();
    }
    for (const Ref<Collider>& c : struck) {
        const Collider* collider = c.Get();
        if (collider == nullptr) continue;
        Entity& object = collider->entity();
        if (object.CompareTag("enemy")) {
            if (EnemyHealth* h = object.GetInParent<EnemyHealth>()) h->GetDamage(kBlastEnemyDamage);
        } else if (object.CompareTag("Player")) {
            if (NewPlayer* p = object.GetInChildren<NewPlayer>(true)) p->TakeDamageRoll(50.0f, 3.0f, 7.0f);
        }
        if (Rigidbody* body = object.Get<Rigidbody>()) {
            const Vector3 out = (object.transform().position() - centre).normalized();
            body->SetVelocity(Vector3::up() * kBlastPush + out * kBlastPush);
        }
    }
}

void EnemyAI::Voices() {
    if (!ZombieEnemy && !FastZombieEnemy && !ZombieExplosionEnemy) return;
    const float dt = Time::Delta();
    zombiesoundTimer -= dt;
    actionTimer -= dt;
    if (zombiesoundTimer < 0.0f) {
        zombiesoundTimer = Random::Range(3.0f, 10.0f);
        if (!zombieIdles.empty()) {
            const int pick = Random::Range(0, static_cast<int>(zombieIdles.size()));
            if (AudioSource* groan = zombieIdles[static_cast<size_t>(pick)].Get()) groan->Play();
            if (sqrdist < kNearbyCaptionDistance * kNearbyCaptionDistance)
                Captions::Heard(kNearbyCaption, transform().position());
        }
    }
    if (isAction && actionTimer < 0.0f) {
        actionTimer = kGruntPause;
        if (AudioSource* grunt = zombieHit.Get()) grunt->Play();
    }
}

}  // namespace vl
