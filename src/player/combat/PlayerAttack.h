// The player's melee and abilities: the hooks the body and leg clips fire to switch the hit volumes on
// and off, the attack flags published from the animation states, the air bounce, the legs' heading
// during kicks, the stamina pool with blink, shield, stim and crash, and the ability wheel.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace vl {

class Animator;
class AudioSource;
class CameraShaker;
class DetectObstruction;
class Rigidbody;
class RigidbodyFirstPersonController;
class Sliding;
class Slider;
class SoundManager;
class SecondaryWeapons;
class Wallrun;
class player_health;

class PlayerAttack : public Component {
    VL_COMPONENT(PlayerAttack)
public:
    // Defined beside the field registration, so every program that builds one also registers its fields.
    ~PlayerAttack() override;

    static constexpr int kAbilityCount = 5;
    static constexpr float kWheelHoldTime = 0.2f;     // s the ability key is held before the wheel opens
    static constexpr float kSectorDegrees = 72.0f;    // one wheel sector
    static constexpr float kBlinkCost = 50.0f;
    static constexpr float kBlinkMinimum = 25.0f;     // stamina a blink or a stim needs
    static constexpr float kCrashCost = 100.0f;
    static constexpr float kGrappleCost = 25.0f;      // stamina of a grapple that catches; a miss is free
    static constexpr float kShieldDrain = 10.0f;      // stamina per second while the shield is up
    static constexpr float kStimDrain = 5.0f;         // stamina per second while the stim runs
    static constexpr float kStaminaCap = 100.0f;      // regeneration stops above it
    static constexpr float kKickPush = 5.0f;          // m/s a slide or wall kick sets along its direction
    static constexpr float kKnockbackLift = 5.0f;     // m/s up given with every melee push
    // The wheel's sectors, clockwise from the top, in the order the choice flags are listed.
    enum class Ability { Blink = 0, Stim = 1, Grapple = 2, Shield = 3, Crash = 4 };

    // Melee partners.
    Ref<AudioSource> audiosource;  // found among the parents at the first tick when unset
    AudioClipPtr Punch1, Punch2, Kick1, Kick2;
    Ref<RigidbodyFirstPersonController> rbfps;
    Ref<Rigidbody> rb;
    Ref<Sliding> slide;
    Ref<Wallrun> wallrun;
    Ref<player_health> playerhealth;
    Ref<Entity> cam;             // first-person camera object
    Ref<Animator> PlayerAnim;    // body controller
    Ref<Animator> legs;          // first-person legs controller
    Ref<Entity> legstransform;   // the legs' pivot
    Ref<Entity> punchcollider, kickcollider, kickLcollider, kickRcollider, kickLcolliderT, kickRcolliderT;
    Ref<Entity> BashLeftCollider, BashRightCollider, Slidekickcollider;
    Ref<DetectObstruction> obs;  // air-bounce sensor
    bool AttackInput = false;    // a pending attack request, cleared once an attack state plays
    bool isatk = false;          // an attack state is playing: ends a wall run
    bool once = false;           // air-bounce latch

    // Abilities.
    Ref<SoundManager> Soundmanager;     // plays "Crash", "Dash", "Shield" and "Stim"
    float StaminaIncreaseRate = 10.0f;  // stamina per second; scene
    float currentStamina = 100.0f;      // scene value at start
    Ref<Slider> StaminaSlider;          // the HUD's stamina bar, set to the pool every frame
    Ref<Animator> AbilityEffects;       // "CrashEffect" (0), "DashEffect" (1), "ShieldOpen"/"ShieldClose" (3); "IsStim"
    Ref<Entity> AbilitywheelUI;
    Ref<Entity> ChooserPivot;           // the wheel's pointer: its z angle is the selection
    std::vector<Ref<Entity>> AbilitySelectedUI;     // per sector, highlighted
    std::vector<Ref<Entity>> AbilityNotSelectedUI;  // per sector, plain
    bool isChoosingAbility = false;  // the wheel is open (and 0.1 s after it closes)
    bool chooseonce = false;
    float Etimer = 0.0f;             // s the ability key has been held
    bool BlinkChosen = false, StimChosen = false, GrappleChosen = false, ShieldChosen = false, CrashChosen = false;
    float z = 0.0f;                  // pointer angle at the last commit, degrees 0..360
    float BlinkBoost = 30.0f;        // m/s along the view; scene
    Ref<SecondaryWeapons> secondary;  // casts the grapple ability's hook; found in the rig at the first tick
    Ref<Entity> Shield;              // the shield model
    std::string ShieldHitParticle;   // template spawned under the shield for a blocked hit
    // Pixels of mouse movement that swing the wheel's pointer a full stick deflection (desktop).
    float WheelMouseTravel = 40.0f;

    // Hooks fired by the body and leg clips.
    void StartPunch();
    void AfterPunch();
    void StartKick();
    void EndKick();
    void BashLeft();
    void EndBashLeft();
    void BashRight();
    void EndBashRight();
    void StartSlideKick();
    void EndSlideKick();
    void StartKickL();
    void EndKickL();
    void StartKickR();
    void EndKickR();
    void StartKickLT();
    void EndKickLT();
    void StartKickRT();
    void EndKickRT();
    void CamShake(float time);
    void CamShakeNow();

    // After `time` seconds: the collider on with a shake and a random swing sound / the collider off.
    void TurnOnCollider(Ref<Entity> collider, float time);
    void TurnOffCollider(Ref<Entity> collider, float time);
    // The object nearest `startPosition` (the earlier of equals); null for an empty list.
    [[nodiscard]] static Entity* GetClosest(const Vector3& startPosition, const std::vector<Ref<Entity>>& objects);

    // Ability operations.
    void ChooseButton();
    void ChooseNearestAbility();
    void StopChoosingAbility();
    void StartCrash();
    void StopCrash();
    void FinishBlink();
    void UseUpShield(const Quaternion& rotation, const Vector3& position, float damage);
    // The chosen ability, or -1 before any choice.
    [[nodiscard]] int ChosenAbility() const;
    // The wheel sector (0 top, then clockwise) holding a pointer angle in degrees.
    [[nodiscard]] static int SectorOf(float angle);

    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    // Melee (after the abilities in the frame).
    void AirBounce();
    void HoldForLegKicks();
    void PublishAttackState();
    void OrientLegs();
    void Swing(const AudioClipPtr& a, const AudioClipPtr& b);
    void PlayOnce(const AudioClipPtr& clip);
    void PlaySound(const char* name);
    void SetActive(const Ref<Entity>& volume, bool active);
    void Shake(float magnitude, float roughness, float fadeIn, float fadeOut);
    Routine DelayedCollider(Ref<Entity> collider, float time, bool on);

    // Abilities (first in the frame).
    void AbilitySteps();
    void CommitChoice();
    void WheelDisplay();
    void KeyTiming();
    void SteerPointer(float h, float v);
    void RegenerateStamina();
    void Crash();
    void Blink();
    void ShieldStep();
    void StimStep();
    void GrappleStep();
    [[nodiscard]] bool CanUseAbility() const;  // the conditions blink, shield and stim share
    [[nodiscard]] float PointerAngle() const;
    void SetChosen(int sector);

    Ref<CameraShaker> shaker_;
    Vector2 mouseStick_;      // the desktop wheel's stick, built from mouse movement while E is held
    bool wheelWasOpen_ = false;
    bool releasedE_ = false;  // this frame's release of the ability key
};

}  // namespace vl
