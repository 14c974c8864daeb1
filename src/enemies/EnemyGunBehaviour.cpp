// The pistol and rifle mercenaries: they hold their ground, turn body and spine to the player and fire
// while they see it; a blocked line of fire makes them side-step.
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemySteering.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "player/combat/Bullet.h"

namespace vl {

namespace {

constexpr float kActionDamp = 0.2f;       // s, damping of the "Action" float
constexpr float kRestart = 0.01f;         // normalized time that restarts a running state
constexpr float kAimRate = 10.0f;         // per second: blend factor of body, spine and recoil aim
constexpr float kAimSpread = 2.0f;        // units per axis added to the aim vector of a shot
constexpr float kRecoilRise = 5.0f;       // units above the player the spine kicks towards
constexpr float kReloadTime = 2.0f;       // s until FinishReload
constexpr float kHitShotDelay = 1.5f;     // s to the next shot after the half-health hit
constexpr float kUnseenShotDelay = 1.0f;  // s to the first shot once the player is seen again
constexpr float kBurstPause = 1.0f;       // s between rifle bursts
constexpr int kPistolDamage = 20;         // health points per bullet
constexpr int kRifleDamage = 5;

float GunAction(const EnemyAI& e) {
    if (!e.IsAlerted) return 0.0f;
    return e.BlockedbyEnemy ? 2.0f : 1.0f;
}

void WriteAction(const EnemyAI& e, Animator* anim) {
    if (anim != nullptr) anim->SetFloat("Action", GunAction(e), kActionDamp, Time::Delta());
}

void Reload(EnemyAI& e, Animator* anim, float shotDelay) {
    if (anim != nullptr) anim->Play("reload", 0, kRestart);
    e.Schedule("FinishReload", kReloadTime);
    e.bulletsFired = 0;
    e.shoot_timer = shotDelay;
    e.reloading = true;
}

// The spine turns from its stored aim towards `target` (with the weapon's correction); the result is
// stored again so the next blend starts from it, whatever the animation did to the bone meanwhile.
void BlendSpine(EnemyAI& e, Transform& spine, const Vector3& target, const Vector3& offset, float factor) {
    const Quaternion aim = Quaternion::LookRotation(target - spine.position()) * Quaternion::Euler(offset);
    const Quaternion blended = Quaternion::Lerp(e.rot, aim, factor);
    // A settled aim is not written again (see steering::SetLocalRotation).
    const Transform* parent = spine.parent();
    const Quaternion local = parent != nullptr ? Quaternion::Inverse(parent->rotation()) * blended : blended;
    steering::SetLocalRotation(spine, local);
    e.rot = spine.rotation();
    e.rotlocal = spine.localRotation();
}

// One shot: the muzzle looks at the player with a fixed spread, a bullet copy leaves it, the spine kicks.
void Fire(EnemyAI& e, Entity* muzzle, const Vector3& offset, int damage) {
    Entity* player = e.Player.Get();
    if (player == nullptr) return;
    const Vector3 target = player->transform().position();
    if (muzzle != nullptr) {
        Transform& m = muzzle->transform();
        const Vector3 spread(Random::Range(-kAimSpread, kAimSpread), Random::Range(-kAimSpread, kAimSpread),
                             Random::Range(-kAimSpread, kAimSpread));
        m.SetRotation(Quaternion::LookRotation(target - m.position() + spread, Vector3::up()));
        if (Entity* shot = Spawn(e.bullet, m.position(), m.rotation()))
            if (Bullet* b = shot->Get<Bullet>()) b->damage = damage;
    }
    if (Entity* spine = e.spine.Get())
        BlendSpine(e, spine->transform(), target + Vector3::up() * kRecoilRise, offset,
                   Time::Delta() * kAimRate);
}

void SideStep(EnemyAI& e, float speed) {
    if (!e.BlockedbyEnemy || e.reloading) return;
    Transform& t = e.transform();
    t.SetPosition(t.position() + t.right() * (speed * Time::Delta()));
}

}  // namespace

void EnemyAI::PistolHandler() {
    Animator* animator = anim.Get();
    WriteAction(*this, animator);
    if (bulletsFired > 5) Reload(*this, animator, 3.0f);
    if (const EnemyHealth* h = health.Get(); h != nullptr && h->OnHealthHalved) {
        Action(1.0f);
        if (animator != nullptr) animator->Play("hitreaction", 0, kRestart);
        shoot_timer = kHitShotDelay;
    }
    if (LineOfSight && IsAlerted) {
        shoot_timer -= Time::Delta();
        if (shoot_timer < 0.0f) {
            shoot_timer = Pistol_Fire_Rate + Random::Range(-0.5f * Pistol_Fire_Rate, 0.5f * Pistol_Fire_Rate);
            bulletsFired += 1;
            if (AudioSource* s = Pistol.Get()) s->Play();
            Fire(*this, muzzle.Get(), pistol_offsetrotation, kPistolDamage);
        }
        return;
    }
    shoot_timer = kUnseenShotDelay;
    SideStep(*this, Pistol_WalkSpeed);
}

void EnemyAI::RifleHandler() {
    Animator* animator = anim.Get();
    if (const EnemyHealth* h = health.Get(); h != nullptr && h->OnHealthHalved) {
        if (animator != nullptr) animator->Play("hitreaction", 0, kRestart);
        shoot_timer = kHitShotDelay;
    }
    WriteAction(*this, animator);
    if (bulletsFired > 14) Reload(*this, animator, 4.0f);
    if (rifle_shotsfired > 4 && !reloading) {
        rifle_shotsfired = 0;
        shoot_timer = kBurstPause;
    }
    if (LineOfSight && IsAlerted) {
        shoot_timer -= Time::Delta();
        if (shoot_timer < 0.0f) {
            shoot_timer = Rifle_Fire_Rate + Random::Range(0.0f, Rifle_Fire_Rate / 3.0f);
            if (AudioSource* s = Rifle.Get()) s->Play();
            bulletsFired += 1;
            rifle_shotsfired += 1;
            Fire(*this, rifle_muzzle.Get(), rifle_offsetrotation, kRifleDamage);
        }
        return;
    }
    shoot_timer = kUnseenShotDelay;
    SideStep(*this, Rifle_WalkSpeed);
}

void EnemyAI::AimGun() {
    if (!PistolEnemy && !RifleEnemy) return;
    const float factor = Time::Delta() * kAimRate;
    Entity* spineBone = spine.Get();
    if (!IsAlerted) {
        if (spineBone == nullptr) return;
        rotlocal = Quaternion::Lerp(rotlocal, defaultrot, factor);
        steering::SetLocalRotation(spineBone->transform(), rotlocal);
        return;
    }
    const Entity* player = Player.Get();
    if (player == nullptr) return;
    const Vector3 target = player->transform().position();
    Transform& body = transform();
    steering::TurnLocal(body, steering::YawOf(target - body.position()), factor);
    if (spineBone == nullptr) return;
    if (PistolEnemy) BlendSpine(*this, spineBone->transform(), target, pistol_offsetrotation, factor);
    if (RifleEnemy) BlendSpine(*this, spineBone->transform(), target, rifle_offsetrotation, factor);
}

void EnemyAI::FinishReload() { reloading = false; }

}  // namespace vl
