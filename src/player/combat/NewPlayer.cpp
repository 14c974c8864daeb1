/*
 * Steps the player's health, death, parachute, slow motion and hand animation once a frame in a
 * fixed order. OnFrame settles regeneration and death first, then reads the movement controller,
 * on which the later steps depend; without a controller it ends there. Damage comes in through the
 * TakeDamage methods, which lower Health and restart the regeneration pause in damageTimer. The
 * frame in which the parachute opens, or a slow-motion press is refused, ends early, so hands and
 * gun keep their earlier state. The end of invincibility and the respawn are scheduled by method
 * name, so those strings must match the methods.
 */
#include "player/combat/NewPlayer.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraShake.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/NewWeapon.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/combat/SlowTime.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Rolling.h"

namespace vl {

VL_FIELDS(NewPlayer, rbfps, rb, Hitmarker, HandsL, HandsR, leganim, WalkAnim, VaultPlayed, ClimbPlayed, RollPlayed,
          IsAction, NotificationText, notifAnim, Health, hpslider, originalHP, CanvasAnim, PlayerAnim, DeathAnim,
          HpRegenRate, IsBoost, Dead, invincible, damageTimer, rolling, secondaryWeapon, currentWeaponR,
          currentWeaponScriptR, IsSlowmo, slowmoSlider, SlowmoAmount, isParachute, parachute, parachuteGFX,
          parachuteObs, upforce, buffer, time_in_Air, RespawnAtStart, RespawnPoint)
VL_OPERATIONS(NewPlayer, StopInvincible, HitmarkerHit, Respawn, WeaponHandling)

namespace {

constexpr int kJumpKey = KeyCode::kSpace;
constexpr int kSlowmoKey = KeyCode::kQ;
constexpr float kRestart = 0.01f;             // normalized time that restarts a running state
constexpr float kDamageShakeFadeOut = 0.7f;   // seconds
constexpr float kParachuteShake = 0.5f;       // magnitude, every frame while open
constexpr float kParachuteShakeRoughness = 1.0f;
constexpr float kParachuteBuffer = 1.0f;      // seconds an open parachute stays open at least
constexpr float kHandsRunSpeed = 3.0f;        // m/s forward: faster runs the hands
constexpr float kWalkBobSpeed = 2.0f;         // m/s: faster bobs the walk
constexpr float kClimbAction = 1.0f;          // seconds of secondary-weapon use window when a climb starts
constexpr float kKatanaWindow = 0.5f;         // seconds renewed by each landed katana hit
constexpr float kSlowmoDrain = 100.0f;        // meter per game second (half with the boost)
constexpr float kSlowmoRefill = 10.0f;        // meter per game second (double with the boost)

void Restart(const Ref<Animator>& animator, const char* state) {
    if (Animator* a = animator.Get()) a->Play(state, 0, kRestart);
}

}  // namespace

NewPlayer::~NewPlayer() = default;

// The Health set on the component before the first tick becomes the maximum for the bar and for
// regeneration. References already assigned are kept, except rolling, which is looked up
// regardless.
void NewPlayer::OnStart() {
    originalHP = Health;
    rolling = GetInParent<Rolling>();
    if (!rbfps) rbfps = GetInParent<RigidbodyFirstPersonController>();
    if (!rb) rb = GetInParent<Rigidbody>();
    if (!secondaryWeapon) secondaryWeapon = rig::Find<SecondaryWeapons>(*this);
    if (RespawnAtStart)
        if (const Rigidbody* body = rb.Get()) RespawnPoint = body->transform().localPosition();
}

void NewPlayer::ShakeCamera(float mag, float freq, float fadeOut) {
    if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(mag, freq, 0.0f, fadeOut);
}

// Shared by the two damage entries that test invincible. The pause in regeneration (2 s) outlasts
// the protection (0.5 s), so the player can be hurt again before any health comes back.
void NewPlayer::OpenInvincibility() {
    damageTimer = kRegenDelay;
    invincible = true;
    Schedule("StopInvincible", kInvincibleTime);
}

// Neither tests nor opens invincibility, so rapid small hits all count, even during the half
// second after a melee or blast hit.
void NewPlayer::TakeDamage(float dmg) {
    Health -= dmg;
    Restart(CanvasAnim, "TakeDamage");
    damageTimer = kRegenDelay;
}

void NewPlayer::TakeDamageCamShake(float dmg, float mag, float freq) {
    if (invincible) return;
    Health -= dmg;
    Restart(CanvasAnim, "TakeDamage");
    if (Animator* body = PlayerAnim.Get()) body->Play("Hurt2");
    ShakeCamera(mag, freq, kDamageShakeFadeOut);
    OpenInvincibility();
}

// Like TakeDamageCamShake, but the body answers with a backward roll in place of the "Hurt2" clip.
// A hit refused by invincibility causes no roll either.
void NewPlayer::TakeDamageRoll(float dmg, float mag, float freq) {
    if (invincible) return;
    Health -= dmg;
    if (Rolling* roll = rolling.Get()) roll->RollBackwards();
    Restart(CanvasAnim, "TakeDamage");
    ShakeCamera(mag, freq, kDamageShakeFadeOut);
    OpenInvincibility();
}

void NewPlayer::StopInvincible() { invincible = false; }

void NewPlayer::Notification(const std::string& Text, const Color& color) {
    // The parameter Text hides the class of the same name, so the type has to be written as "class
    // Text" here.
    if (class Text* banner = NotificationText.Get()) {
        banner->color = color;
        banner->text = Text;
    }
    Restart(notifAnim, "NotificationAnim");
}

void NewPlayer::HitmarkerHit() {
    Restart(Hitmarker, "Hit");
    SecondaryWeapons* secondary = secondaryWeapon.Get();
    if (secondary == nullptr || !secondary->IsKatana) return;
    // Ending the running action before starting a new one renews the window: a hit 0.4 s into it
    // gives a fresh 0.5 s, not the remaining 0.1 s.
    secondary->StopAction();
    secondary->Action(kKatanaWindow);
}

// Runs kRespawnDelay after CheckDeath. Clearing Dead and restoring Health belong together: with
// Health still at zero, the next CheckDeath would start another death.
void NewPlayer::Respawn() {
    if (Rigidbody* body = rb.Get()) body->transform().SetLocalPosition(RespawnPoint);
    Dead = false;
    Health = kRespawnHealth;
    const int money = Prefs::GetInt("Money");
    // The comparison is strict, so a balance of 150 drops to 50 while one of exactly 100 is left
    // alone. The balance can't reach zero or go negative here.
    if (money > kDeathPenalty) Prefs::SetInt("Money", money - kDeathPenalty);
    std::vector<HullDamageEntry*> helicopters;
    // The helicopters are gathered into a list first, so that destroying them can't disturb the
    // search.
    Scene::FindAll<HullDamageEntry>(helicopters);
    for (HullDamageEntry* helicopter : helicopters) scene().Destroy(helicopter->entity());
}

void NewPlayer::OnFrame() {
    const float dt = Time::Delta();
    if (Slider* bar = hpslider.Get()) {
        bar->maxValue = originalHP;
        bar->value = Health;
    }
    Regenerate(dt);
    CheckDeath();
    RigidbodyFirstPersonController* c = rbfps.Get();
    if (c == nullptr) return;
    // Set before the parachute steps because both OpenParachute and HoldParachute read it;
    // NewWeapon also refuses to fire while it is true.
    IsAction = c->IsRolling || c->IsVaulting || c->IsClimbing;
    Gravity();
    TrackAirTime();
    buffer -= dt;
    if (OpenParachute()) return;
    if (isParachute) HoldParachute();
    if (!SlowmoStep(dt)) return;
    Hands();
    WeaponHandling();
}

// No upper clamp: the step that crosses the maximum overshoots it by one frame's worth.
void NewPlayer::Regenerate(float dt) {
    // The timer keeps falling below zero, and regeneration runs as long as it is negative. A new
    // hit puts it back to 2 s, so the pause counts from the latest hit.
    damageTimer -= dt;
    if (damageTimer < 0.0f && Health < originalHP) Health += HpRegenRate * dt * (IsBoost ? 2.0f : 1.0f);
}

// Dead works as a latch. Health can stay at or below zero for the whole second before Respawn, and
// without the latch every frame of it would schedule another respawn and money penalty.
void NewPlayer::CheckDeath() {
    if (Health > 0.0f || Dead) return;
    Dead = true;
    if (Animator* screen = DeathAnim.Get()) screen->Play("Dead");
    Schedule("Respawn", kRespawnDelay);
    if (InterstitialSource* adverts = Scene::Find<InterstitialSource>()) adverts->InterstitialAd();
}

void NewPlayer::Gravity() {
    // This and the helpers below use rbfps without a null test; OnFrame has made that test before
    // calling them.
    const RigidbodyFirstPersonController& c = *rbfps.Get();
    // Gravity is off only while standing on the ground uncrouched. Crouching keeps it on even when
    // grounded.
    if (Rigidbody* body = rb.Get()) body->useGravity = !(c.Grounded() && !c.IsCrouch);
}

void NewPlayer::TrackAirTime() {
    // A jump press restarts the count as well as the ground does, so a jump in mid-air puts the
    // parachute off by a full second.
    if (rbfps->Grounded() || Input::KeyDown(kJumpKey)) time_in_Air = 0.0f;
    else time_in_Air += Time::Delta();
}

bool NewPlayer::OpenParachute() {
    const RigidbodyFirstPersonController& c = *rbfps.Get();
    const DetectObstruction* below = parachuteObs.Get();
    const bool clearBelow = below == nullptr || !below->Obstruction;
    if (!(time_in_Air > kParachuteAirTime) || c.Grounded() || c.IsWallrunning || c.IsZiplining || IsAction ||
        !clearBelow || isParachute)
        return false;
    isParachute = true;
    if (Entity* gfx = parachuteGFX.Get()) gfx->SetActive(true);
    if (Animator* chute = parachute.Get()) {
        chute->SetBool("Open", true);
        chute->Play("Open", 0, kRestart);
    }
    // The fall is cancelled once, at opening, and the horizontal speed is kept. From then on
    // HoldParachute's upward force acts on the body.
    if (Rigidbody* body = rb.Get()) {
        Vector3 v = body->velocity();
        v.y = 0.0f;
        body->SetVelocity(v);
    }
    buffer = kParachuteBuffer;
    return true;
}

void NewPlayer::HoldParachute() {
    const RigidbodyFirstPersonController& c = *rbfps.Get();
    ShakeCamera(kParachuteShake, kParachuteShakeRoughness, 1.0f);
    if (Rigidbody* body = rb.Get()) body->AddForce(Vector3::up() * (upforce * Time::Delta()), ForceMode::Force);
    Restart(leganim, "LegFlying");
    const bool closing =
        Input::KeyDown(kJumpKey) || IsAction || c.Grounded() || c.IsZiplining || c.IsWallrunning;
    // A jump press counts only in its own frame, so one made during the first second is lost,
    // whereas landing or a wall run still holds once buffer runs out. The closing press has also
    // zeroed time_in_Air in TrackAirTime, so the parachute can't reopen at once.
    if (buffer < 0.0f && closing) {
        isParachute = false;
        if (Animator* chute = parachute.Get()) chute->SetBool("Open", false);
    }
}

// False when a press of Q is refused for an empty meter: the rest of the vitals tick is skipped.
bool NewPlayer::SlowmoStep(float dt) {
    // The one factor serves both directions: multiplying by 0.5 halves the drain and dividing by
    // 0.5 doubles the refill. A full meter of 100 lasts one game second, which at time scale 0.2
    // is five real seconds, or ten with the boost.
    const float boost = IsBoost ? 0.5f : 1.0f;
    if (IsSlowmo) {
        SlowmoAmount -= dt * kSlowmoDrain * boost;
        SlowTime::Set(kSlowmoScale);
    } else {
        SlowmoAmount += dt * kSlowmoRefill / boost;
        SlowTime::Set(1.0f);
    }
    NewWeapon* gun = currentWeaponScriptR.Get();
    // An empty meter ends slow motion before the key is read, so a press in that same frame is
    // judged as a new start and refused. The time scale follows IsSlowmo on the next step.
    if (SlowmoAmount <= 0.0f) {
        IsSlowmo = false;
        if (gun != nullptr) gun->SlowmoStop();
    }
    if (Input::KeyDown(kSlowmoKey)) {
        if (IsSlowmo) {
            IsSlowmo = false;
            if (gun != nullptr) gun->SlowmoStop();
        } else if (SlowmoAmount < kSlowmoMinimum) {
            return false;
        } else {
            IsSlowmo = true;
            if (gun != nullptr) gun->Slowmo();
        }
    }
    if (Slider* meter = slowmoSlider.Get()) meter->value = SlowmoAmount;
    SlowmoAmount = Mathf::Clamp(SlowmoAmount, 0.0f, kSlowmoFull);
    return true;
}

void NewPlayer::Hands() {
    const RigidbodyFirstPersonController& c = *rbfps.Get();
    Animator* left = HandsL.Get();
    Animator* right = HandsR.Get();
    if (left != nullptr) left->SetBool("Run", false);
    if (right != nullptr) right->SetBool("Run", false);
    SecondaryWeapons* secondary = secondaryWeapon.Get();
    const bool secondaryBusy = secondary != nullptr && secondary->IsAction;
    if (left != nullptr) {
        if (c.relativeMovementUpdate.z > kHandsRunSpeed && c.Grounded() && !c.IsRolling && !secondaryBusy)
            left->SetBool("Run", true);
        left->SetBool("Zipline", c.IsZiplining);
    }
    // The Played flags turn a lasting movement state into one start of the clip. Without them the
    // clip would restart every frame of the move; they clear when the move ends, ready for the
    // next one.
    if (c.IsVaulting && !VaultPlayed) {
        VaultPlayed = true;
        Restart(HandsR, "Vault");
    } else if (!c.IsVaulting) {
        VaultPlayed = false;
    }
    if (c.IsClimbing && !ClimbPlayed) {
        ClimbPlayed = true;
        Restart(HandsL, "Climb");
        if (secondary != nullptr) secondary->Action(kClimbAction);
        Restart(HandsR, "Climb");
    } else if (!c.IsClimbing) {
        ClimbPlayed = false;
    }
    if (c.IsRolling && !RollPlayed) {
        RollPlayed = true;
        Restart(HandsR, "Roll");
    } else if (!c.IsRolling) {
        RollPlayed = false;
    }
}

void NewPlayer::WeaponHandling() {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    if (c == nullptr) return;
    if (NewWeapon* gun = currentWeaponScriptR.Get()) {
        // A secondary weapon in use has the hands: the gun is put away until it has played out.
        const SecondaryWeapons* secondary = secondaryWeapon.Get();
        const bool secondaryInUse = secondary != nullptr && secondary->IsAction;
        // Called every frame. The gun's two methods return early when its renderers are already in
        // the wanted state, so the draw clip plays on the change and not continuously.
        if (c->IsVaulting || c->IsClimbing || c->IsRolling || secondaryInUse) gun->DisableRenderer();
        else gun->EnableRenderer();
    }
    if (Animator* bob = WalkAnim.Get()) {
        const Rigidbody* body = rb.Get();
        const bool moving = body != nullptr && body->velocity().magnitude() > kWalkBobSpeed;
        bob->SetBool("Walk", moving && c->Grounded() && !c->IsSliding && !c->IsVaulting && !c->IsClimbing &&
                                 !c->IsRolling);
    }
}

}  // namespace vl
