/*
 * Keeps the player's health and derives the hit flag from it being attacked. The damage operations
 * lower health and restart the regeneration delay at once; OnFrame then updates the overlay,
 * regenerates, latches death and works out the flag anew, passing it to the controller. Images,
 * animators, audio and sparks are optional, but without the controller the damage operations do
 * nothing.
 */
#include "player/combat/player_health.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/CameraShake.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(player_health, rbfps, ElectricityParticleEffect, arms, anim, hitAudio, gethitsounds, ishit, isRealHit,
          IsDead, health, imageLowHealth, imageDie, x_imagedie, healpersecond, regentime, regen)
VL_OPERATIONS(player_health, ApplyDamageBullet, heal, StopIsRealHit)

namespace {

constexpr float kRealHitTime = 0.2f;  // seconds
constexpr float kDeathFadeRate = 2.0f;  // alpha per second: a half-second fade
constexpr const char* kHurtStates[] = {"Hurt1",         "Hurt2",  "HurtLeft", "HurtRight",
                                        "RollBackWards", "GunHurt", "GunHurt2"};

}  // namespace

player_health::~player_health() = default;

void player_health::OnStart() {
    rbfps = Get<RigidbodyFirstPersonController>();
    regen = regentime;
}

void player_health::OnFrame() {
    const float dt = Time::Delta();
    // Alpha is negative at full health (1 - 1.1 = -0.1), so the overlay starts to show only below
    // about 909; at 500 it is 0.45.
    if (Image* low = imageLowHealth.Get()) low->color.a = 1.0f - 1.1f * health / kMaxHealth;
    if (health < kMaxHealth) {
        regen -= dt;
        // The countdown stays below zero until a hit resets it, so healing runs on every frame
        // from then on: 900 to 1000 takes 20 s at 5 per second.
        if (regen <= 0.0f) health += healpersecond * dt;
    }
    if (health <= 0.0f) IsDead = true;
    if (IsDead) {
        x_imagedie += kDeathFadeRate * dt;
        if (Image* fade = imageDie.Get()) fade->color = Color(0.0f, 0.0f, 0.0f, x_imagedie);
    }

    bool hurt = isRealHit;
    if (const ParticleSystem* sparks = ElectricityParticleEffect.Get(); sparks != nullptr && sparks->isPlaying())
        hurt = true;
    // The animation state is only consulted when neither the timer flag nor the sparks already
    // show a hit.
    if (const Animator* body = anim.Get(); body != nullptr && !hurt) {
        const AnimatorStateInfo state = body->GetCurrentStateInfo(0);
        for (const char* name : kHurtStates) hurt = hurt || state.IsName(name);
    }
    ishit = hurt;
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->IsHit = hurt;
}

void player_health::RestartSparks() {
    if (ParticleSystem* sparks = ElectricityParticleEffect.Get()) {
        sparks->Stop();
        sparks->Play();
    }
}

// Does no immunity check itself: callers must test for blink and crash first.
void player_health::Hit(float damage) {
    RestartSparks();
    isRealHit = true;
    Schedule("StopIsRealHit", kRealHitTime);
    health -= damage;
    regen = regentime;
}

void player_health::ApplyDamage(float damage, const std::string& animname) {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    if (c == nullptr || c->IsBlink || c->IsCrash) return;
    Hit(damage);
    // Damage counts even when canrotate is false; only the animation is skipped.
    if (c->canrotate)
        if (Animator* body = anim.Get()) body->Play(animname);
}

void player_health::ApplyDamageSound(float damage, const std::string& animname) {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    if (c == nullptr || c->IsBlink || c->IsCrash) return;
    // The upper bound is exclusive, so the size itself is never drawn as an index.
    if (AudioSource* source = hitAudio.Get(); source != nullptr && !gethitsounds.empty())
        source->PlayOneShot(gethitsounds[Random::Range(0, static_cast<int>(gethitsounds.size()))]);
    Hit(damage);
    if (!c->canrotate) return;
    if (Animator* body = anim.Get()) body->Play(animname);
    if (Animator* a = arms.Get()) a->Play(animname);
}

void player_health::ApplyDamageBullet(float damage) {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    // Unlike the other two, bullets still hurt during IsCrash. isRealHit is not raised here, so
    // the hit flag follows from the sparks or the GunHurt states.
    if (c == nullptr || c->IsBlink) return;
    regen = regentime;
    health -= damage;
    if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(3.0f, 5.0f, 0.0f, 0.5f);
    RestartSparks();
    if (!c->canrotate) return;
    // Draws 1 or 2, an even choice between the two clips.
    const char* hurt = Random::Range(1, 3) == 1 ? "GunHurt" : "GunHurt2";
    if (Animator* body = anim.Get()) body->CrossFade(hurt, 0.1f, 0, 0.0f);
    if (Animator* a = arms.Get()) a->CrossFade("handsidle", 0.1f, 0, 0.0f);
}

void player_health::heal() { health += healpersecond * Time::Delta(); }

void player_health::StopIsRealHit() { isRealHit = false; }

}  // namespace vl
