// The player's vitals: health and its bar, the damage entries enemies call, the short invincibility after
// a melee or blast hit, death and respawn with a money penalty, the pick-up banner, the hit marker, the
// parachute after a second in the air, the first-person hands that follow the movement, the current
// gun's show/hide during traversal moves, and the slow-motion meter that owns the time scale.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace vl {

class Animator;
class CameraShaker;
class DetectObstruction;
class NewWeapon;
class Rigidbody;
class RigidbodyFirstPersonController;
class Rolling;
class SecondaryWeapons;
class Slider;
class Text;

class NewPlayer : public Component {
    VL_COMPONENT(NewPlayer)
public:
    // Defined beside the field registration, so every program that builds one also registers its fields.
    ~NewPlayer() override;

    static constexpr float kRespawnHealth = 100.0f;   // points after a respawn
    static constexpr int kDeathPenalty = 100;         // money taken at a respawn, from balances above it
    static constexpr float kRespawnDelay = 1.0f;      // seconds from death to respawn
    static constexpr float kInvincibleTime = 0.5f;    // seconds after a melee or blast hit
    static constexpr float kRegenDelay = 2.0f;        // seconds after any hit before regeneration
    static constexpr float kParachuteAirTime = 1.0f;  // seconds in the air before the parachute opens
    static constexpr float kSlowmoScale = 0.2f;       // time scale in slow motion
    static constexpr float kSlowmoMinimum = 10.0f;    // meter needed to start slow motion
    static constexpr float kSlowmoFull = 100.0f;

    Ref<RigidbodyFirstPersonController> rbfps;
    Ref<Rigidbody> rb;
    Ref<Animator> Hitmarker;  // crosshair hit marker: "Hit"
    Ref<Animator> HandsL;     // left first-person hand: bools "Run", "Zipline"; "Climb"
    Ref<Animator> HandsR;     // right first-person hand: bool "Run"; "Vault", "Climb", "Roll"
    Ref<Animator> leganim;    // first-person legs: "LegFlying"
    Ref<Animator> WalkAnim;   // walk bob: bool "Walk"
    bool VaultPlayed = false;
    bool ClimbPlayed = false;
    bool RollPlayed = false;
    bool IsAction = false;  // rolling, vaulting or climbing this frame
    Ref<Text> NotificationText;
    Ref<Animator> notifAnim;  // banner: "NotificationAnim"
    float Health = 100.0f;    // points; the value at the first tick is the maximum
    Ref<Slider> hpslider;
    float originalHP = 100.0f;
    Ref<Animator> CanvasAnim;  // screen overlay: "TakeDamage"
    Ref<Animator> PlayerAnim;  // body: "Hurt2"
    Ref<Animator> DeathAnim;   // death screen: "Dead"
    float HpRegenRate = 5.0f;  // points per second
    bool IsBoost = false;      // the drink's boost: doubles regeneration, halves the slow-motion drain
    bool Dead = false;
    bool invincible = false;
    float damageTimer = 0.0f;  // seconds until regeneration may start
    Ref<Rolling> rolling;
    Ref<SecondaryWeapons> secondaryWeapon;
    Ref<Entity> currentWeaponR;
    Ref<NewWeapon> currentWeaponScriptR;
    bool IsSlowmo = false;
    Ref<Slider> slowmoSlider;
    float SlowmoAmount = 100.0f;  // meter, 0..100
    bool isParachute = false;
    Ref<Animator> parachute;  // bool and state "Open"
    Ref<Entity> parachuteGFX;
    Ref<DetectObstruction> parachuteObs;  // below the player: while obstructed no parachute opens
    float upforce = 600.0f;               // newtons per second of frame time while the parachute is open
    float buffer = 0.0f;                  // seconds before an open parachute may close
    float time_in_Air = 0.0f;
    // Where a respawn puts the player: the rigid body's start in hand-built levels, a fixed point in the
    // open world.
    bool RespawnAtStart = true;
    Vector3 RespawnPoint{133.5f, -4.6f, 74.5f};  // local position of the body's object

    void TakeDamage(float dmg);
    void TakeDamageCamShake(float dmg, float mag, float freq);
    void TakeDamageRoll(float dmg, float mag, float freq);
    void StopInvincible();
    void Notification(const std::string& Text, const Color& color);
    void HitmarkerHit();
    void Respawn();
    void WeaponHandling();

    void OnStart() override;
    void OnFrame() override;

private:
    void Regenerate(float dt);
    void CheckDeath();
    void Gravity();
    void TrackAirTime();
    [[nodiscard]] bool OpenParachute();
    void HoldParachute();
    [[nodiscard]] bool SlowmoStep(float dt);
    void Hands();
    void ShakeCamera(float mag, float freq, float fadeOut);
    void OpenInvincibility();

    Ref<CameraShaker> shaker_;
};

}  // namespace vl
