/*
 * Turns the body and leg animation states into gameplay effects each frame, and lets animation
 * clips open and close the melee hit volumes. OnStart fills unset partners from the rig; OnFrame
 * then runs the ability steps, the air bounce, the kick hold, the attack flags and the legs'
 * heading. The clip hooks work outside that sequence: a start hook switches a volume on and plays
 * one of two sounds, and its matching end hook switches it off. Steps and hooks share one
 * controller and one rigidbody, so a later velocity write replaces an earlier one.
 */
#include "player/combat/PlayerAttack.h"

#include <array>
#include <string_view>

#include "audio/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraShake.h"
#include "platform/ui/Slider.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/combat/player_health.h"
#include "player/movement/DetectObstruction.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"
#include "player/movement/Sliding.h"
#include "player/movement/Wallrun.h"

namespace vl {

// The names handed as text to Schedule and Cancel, such as "CamShakeNow" and "StopCrash", also
// stand in the operations list below, so a rename has to reach both places.
VL_FIELDS(PlayerAttack, audiosource, rbfps, rb, slide, wallrun, playerhealth, cam, PlayerAnim, legs, legstransform,
          punchcollider, kickcollider, kickLcollider, kickRcollider, kickLcolliderT, kickRcolliderT, BashLeftCollider,
          BashRightCollider, Slidekickcollider, obs, AttackInput, isatk, once, Soundmanager, StaminaIncreaseRate, currentStamina, StaminaSlider,
          AbilityEffects, AbilitywheelUI, ChooserPivot, AbilitySelectedUI, AbilityNotSelectedUI, isChoosingAbility,
          chooseonce, Etimer, BlinkChosen, StimChosen, GrappleChosen, ShieldChosen, CrashChosen, z, BlinkBoost, Shield,
          ShieldHitParticle, WheelMouseTravel)
VL_OPERATIONS(PlayerAttack, StartPunch, AfterPunch, StartKick, EndKick, BashLeft, EndBashLeft, BashRight, EndBashRight,
              StartSlideKick, EndSlideKick, StartKickL, EndKickL, StartKickR, EndKickR, StartKickLT, EndKickLT,
              StartKickRT, EndKickRT, CamShake, CamShakeNow, ChooseButton, ChooseNearestAbility, StopChoosingAbility,
              StartCrash, StopCrash, FinishBlink)

PlayerAttack::~PlayerAttack() = default;

namespace {

// The body states that count as an attack, in the order they are tested.
constexpr std::array<std::string_view, 22> kAttackStates = {
    "Punch1",        "Punch2",       "Punch3",         "Punch4",      "Punch5",          "KickCam",
    "SlideKick",     "GroundKick",   "SpinKick",       "HeavyPunch",  "AirAttack",       "TraversalKickLCam",
    "TraversalKickRCam", "die",      "DisarmPistol",   "DisarmShotgun", "DisarmSMG",     "DisarmMGplayer",
    "Disarmsniperplayer", "BashLeft", "BashRight",     "Roll"};

// Both forces are scaled by the frame time before use: in a frame of 0.02 s this one gives 100 N
// and the rising one 200 N.
constexpr float kBounceFallingForce = 5000.0f;  // N per second of frame time while falling onto the sensor
constexpr float kBounceRisingForce = 10000.0f;  // N per second of frame time while rising off it
constexpr float kBounceSpeed = 7.0f;            // m/s up on the first rising frame
constexpr float kLegsReturnRate = 20.0f;        // per second: the legs' pivot eases back to rest

// Reads layer 0 only. A null animator counts as not being in the state, so callers can pass an
// unset reference.
bool InState(const Animator* a, std::string_view state) {
    return a != nullptr && a->GetCurrentStateInfo(0).IsName(state);
}

}  // namespace

// Looks up only what is still unset, so references assigned beforehand win. ChooseButton comes
// last to start z at the pointer's present angle.
void PlayerAttack::OnStart() {
    if (!audiosource) audiosource = GetInParent<AudioSource>();
    if (!rbfps) rbfps = GetInParent<RigidbodyFirstPersonController>();
    if (!rb) rb = GetInParent<Rigidbody>();
    if (!slide) slide = GetInChildren<Sliding>(true);
    if (!slide) slide = rig::Find<Sliding>(*this);
    if (!wallrun) wallrun = GetInParent<Wallrun>();
    if (!playerhealth) playerhealth = GetInParent<player_health>();
    if (!secondary) secondary = rig::Find<SecondaryWeapons>(*this);
    ChooseButton();
}

// isatk is refreshed only by PublishAttackState in the frame, so without this it would keep its
// last value while the component is off.
void PlayerAttack::OnDisable() { isatk = false; }

// Abilities go first, so they test the IsAttack flag published in the previous frame. The kick
// hold follows the bounce and the blink, so during a held leg kick its zero velocity replaces
// theirs.
void PlayerAttack::OnFrame() {
    AbilitySteps();
    AirBounce();
    HoldForLegKicks();
    PublishAttackState();
    OrientLegs();
}

// Pushes the player up while the sensor reports an obstruction in mid-air, outside wall runs,
// crouching and parkour. Falling faster than 1 m/s gets the weaker force and a light shake;
// anything slower, level or rising gets the stronger one. A vertical speed of exactly -1 gets
// neither.
void PlayerAttack::AirBounce() {
    RigidbodyFirstPersonController* c = rbfps.Get();
    Rigidbody* body = rb.Get();
    const DetectObstruction* sensor = obs.Get();
    if (c == nullptr || body == nullptr || sensor == nullptr) return;
    // Re-arms the latch before the early return below, so leaving the obstruction or landing
    // permits a new launch even when the other conditions end the step.
    if (!sensor->Obstruction || c->Grounded()) once = true;
    if (!sensor->Obstruction || c->Grounded() || c->IsWallrunning || c->IsCrouch || c->IsParkour) return;
    const float vertical = c->relativeMovementUpdate.y;
    const float dt = Time::Delta();
    if (vertical < -1.0f) {
        body->AddForce(Vector3::up() * (kBounceFallingForce * dt), ForceMode::Force);
        Shake(0.5f, 2.0f, 0.1f, 0.3f);
    } else if (vertical > -1.0f) {
        if (once) {
            once = false;
            // Replaces the whole velocity, sideways motion included. The latch limits this to one
            // launch per contact; the force below continues each frame.
            body->SetVelocity(transform().up() * kBounceSpeed);
        }
        body->AddForce(Vector3::up() * (kBounceRisingForce * dt), ForceMode::Force);
    }
}

// Clears the vertical speed too, and repeats every frame while one of these leg states plays, so
// the body cannot gather speed during the kick.
void PlayerAttack::HoldForLegKicks() {
    const Animator* l = legs.Get();
    Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    if (InState(l, "SlideKick") || InState(l, "KickL") || InState(l, "KickR")) body->SetVelocity(Vector3::zero());
}

// Any listed body state, "HardLand", or "RollLeg" on the legs counts as an attack. With no body
// animator, the legs alone decide.
void PlayerAttack::PublishAttackState() {
    const Animator* body = PlayerAnim.Get();
    bool attacking = false;
    if (body != nullptr) {
        const AnimatorStateInfo state = body->GetCurrentStateInfo(0);
        for (std::string_view name : kAttackStates)
            if (state.IsName(name)) {
                attacking = true;
                break;
            }
        if (!attacking) attacking = InState(legs.Get(), "RollLeg") || state.IsName("HardLand");
    } else {
        attacking = InState(legs.Get(), "RollLeg");
    }
    isatk = attacking;
    // The controller's flag also covers a request whose animation has not begun. It is written
    // before the request is cleared, so IsAttack stays true across the handover from input to
    // state.
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->IsAttack = attacking || AttackInput;
    if (AttackInput && isatk) AttackInput = false;
}

// A kick or a zipline copies the camera's local rotation onto the legs. Otherwise they ease back
// to rest, covering 0.4 of the remaining turn in a 0.02 s frame. During a wall run without a kick
// the pivot is left as it is.
void PlayerAttack::OrientLegs() {
    Entity* pivot = legstransform.Get();
    if (pivot == nullptr) return;
    const RigidbodyFirstPersonController* c = rbfps.Get();
    const bool ziplining = c != nullptr && c->IsZiplining;
    if (InState(legs.Get(), "Kick") || ziplining) {
        if (const Entity* camera = cam.Get()) pivot->transform().SetLocalRotation(camera->transform().localRotation());
    } else if (c == nullptr || !c->IsWallrunning) {
        Transform& t = pivot->transform();
        t.SetLocalRotation(Quaternion::Lerp(t.localRotation(), Quaternion::identity(), kLegsReturnRate * Time::Delta()));
    }
}

void PlayerAttack::PlayOnce(const AudioClipPtr& clip) {
    if (AudioSource* source = audiosource.Get(); source != nullptr && clip) source->PlayOneShot(clip);
}

// Range's upper bound is exclusive for integers, so the draw is 1 or 2 and each clip has an even
// chance. If the drawn clip is null, the swing is silent.
void PlayerAttack::Swing(const AudioClipPtr& a, const AudioClipPtr& b) {
    PlayOnce(Random::Range(1, 3) == 1 ? a : b);
}

void PlayerAttack::SetActive(const Ref<Entity>& volume, bool active) {
    if (Entity* e = volume.Get()) e->SetActive(active);
}

void PlayerAttack::Shake(float magnitude, float roughness, float fadeIn, float fadeOut) {
    if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(magnitude, roughness, fadeIn, fadeOut);
}

void PlayerAttack::StartPunch() {
    SetActive(punchcollider, true);
    Swing(Punch1, Punch2);
}
void PlayerAttack::AfterPunch() { SetActive(punchcollider, false); }

void PlayerAttack::StartKick() {
    SetActive(kickcollider, true);
    Swing(Kick1, Kick2);
}
void PlayerAttack::EndKick() { SetActive(kickcollider, false); }

// A bash re-arms its volume even while it is still on, so a second bash is a new blow.
void PlayerAttack::BashLeft() {
    SetActive(BashLeftCollider, false);
    SetActive(BashLeftCollider, true);
    Swing(Punch1, Punch2);
}
void PlayerAttack::EndBashLeft() { SetActive(BashLeftCollider, false); }
void PlayerAttack::BashRight() {
    SetActive(BashRightCollider, false);
    SetActive(BashRightCollider, true);
    Swing(Punch1, Punch2);
}
void PlayerAttack::EndBashRight() { SetActive(BashRightCollider, false); }

void PlayerAttack::StartSlideKick() {
    if (Rigidbody* body = rb.Get()) body->SetVelocity(transform().forward() * kKickPush);
    SetActive(Slidekickcollider, true);
    Swing(Kick1, Kick2);
}
void PlayerAttack::EndSlideKick() { SetActive(Slidekickcollider, false); }

// Drops the body out of its wall pose, then replaces the velocity with a push along the camera's
// view, so looking up also sends the player up. Without a camera the volume and sound still work.
void PlayerAttack::StartKickL() {
    if (Animator* body = PlayerAnim.Get()) body->SetBool("IsWallL", false);
    if (Rigidbody* b = rb.Get(); b != nullptr && cam) b->SetVelocity(cam->transform().forward() * kKickPush);
    SetActive(kickLcollider, true);
    Swing(Kick1, Kick2);
}
// Besides closing the volume this gives the controller its turning back, so a clip that skips this
// hook would leave canrotate as it was.
void PlayerAttack::EndKickL() {
    SetActive(kickLcollider, false);
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->canrotate = true;
}
void PlayerAttack::StartKickR() {
    if (Animator* body = PlayerAnim.Get()) body->SetBool("IsWallR", false);
    if (Rigidbody* b = rb.Get(); b != nullptr && cam) b->SetVelocity(cam->transform().forward() * kKickPush);
    SetActive(kickRcollider, true);
    Swing(Kick1, Kick2);
}
void PlayerAttack::EndKickR() {
    SetActive(kickRcollider, false);
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->canrotate = true;
}

// The LT and RT kicks leave the velocity and the wall flags alone, unlike the L and R kicks.
void PlayerAttack::StartKickLT() {
    Swing(Kick1, Kick2);
    SetActive(kickLcolliderT, true);
}
void PlayerAttack::EndKickLT() { SetActive(kickLcolliderT, false); }
void PlayerAttack::StartKickRT() {
    Swing(Kick1, Kick2);
    SetActive(kickRcolliderT, true);
}
void PlayerAttack::EndKickRT() { SetActive(kickRcolliderT, false); }

void PlayerAttack::CamShake(float time) { Schedule("CamShakeNow", time); }
void PlayerAttack::CamShakeNow() { Shake(5.0f, 10.0f, 0.0f, 1.0f); }

// The collider reference is taken by value because the routine outlives the call that started it.
// Switching off ends right after the volume changes; only switching on shakes and sounds.
Routine PlayerAttack::DelayedCollider(Ref<Entity> collider, float time, bool on) {
    co_await Wait(time);
    SetActive(collider, on);
    if (!on) co_return;
    Shake(4.0f, 5.0f, 0.1f, 1.0f);
    const AudioClipPtr* clips[] = {&Punch1, &Punch2, &Kick1, &Kick2};
    // The draw runs from 1 to 4, so the index stays within 0..3 of the four clips.
    PlayOnce(*clips[Random::Range(1, 5) - 1]);
}

// On and off run as separate routines, each timed from its own call. Calling on with 0.3 and off
// with 0.6 together opens the volume for about 0.3 s; with the times swapped it would end up on.
void PlayerAttack::TurnOnCollider(Ref<Entity> collider, float time) {
    StartRoutine(DelayedCollider(std::move(collider), time, true));
}
void PlayerAttack::TurnOffCollider(Ref<Entity> collider, float time) {
    StartRoutine(DelayedCollider(std::move(collider), time, false));
}

// Squared distances give the same order without a square root. Empty references are skipped, and
// the strict comparison keeps the first of equals: distances 3, 2, 2 compare as 9, 4, 4 and return
// the second object.
Entity* PlayerAttack::GetClosest(const Vector3& startPosition, const std::vector<Ref<Entity>>& objects) {
    Entity* closest = nullptr;
    float best = 0.0f;
    for (const Ref<Entity>& ref : objects) {
        Entity* e = ref.Get();
        if (e == nullptr) continue;
        const float d = (e->transform().position() - startPosition).sqrMagnitude();
        if (closest == nullptr || d < best) {
            closest = e;
            best = d;
        }
    }
    return closest;
}

}  // namespace vl
