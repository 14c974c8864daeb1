// The ability half of PlayerAttack's frame: the wheel, the stamina pool and the four abilities that
// spend it. It runs before the melee steps.
#include <cmath>

#include "audio/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "player/combat/PlayerAttack.h"
#include "player/combat/SecondaryWeapons.h"
#include "player/combat/Timemanager.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

namespace {

constexpr int kAbilityKey = KeyCode::kE;
constexpr int kCommitKey = KeyCode::kQ;
constexpr int kCancelTimeStopKey = KeyCode::kG;
// Blocks abilities briefly after the wheel closes, since Crash and CanUseAbility both refuse while
// isChoosingAbility is set.
constexpr float kLingerTime = 0.1f;       // s isChoosingAbility outlasts the wheel
// Both crash delays are counted from the key, so the stop is scheduled to last 4.5 s, not 5.
constexpr float kCrashStartDelay = 0.5f;  // s from the key to the time stop
constexpr float kCrashEndDelay = 5.0f;    // s from the key to the end of the crash
constexpr float kBlinkTime = 0.5f;
constexpr int kEffectsCrashLayer = 0;
constexpr int kEffectsDashLayer = 1;
constexpr int kEffectsShieldLayer = 3;

void Show(const Ref<Entity>& e, bool shown) {
    if (Entity* entity = e.Get()) entity->SetActive(shown);
}

}  // namespace

// Pointer angles grow anticlockwise while sectors are numbered clockwise, hence the falling
// results. An angle of 90 (left) gives 4, 270 (right) gives 1, and -10 wraps to 350 and gives 0.
// Each lower bound belongs to the sector it opens.
int PlayerAttack::SectorOf(float angle) {
    const float a = Mathf::Repeat(angle, 360.0f);
    if (a >= 324.0f || a < 36.0f) return 0;
    if (a < 108.0f) return 4;
    if (a < 180.0f) return 3;
    if (a < 252.0f) return 2;
    return 1;
}

// Without a pivot, z itself serves as the live pointer, which is why SteerPointer writes to it in
// that case.
float PlayerAttack::PointerAngle() const {
    const Entity* pivot = ChooserPivot.Get();
    return pivot != nullptr ? pivot->transform().localEulerAngles().z : z;
}

void PlayerAttack::PlaySound(const char* name) {
    if (SoundManager* sounds = Soundmanager.Get()) sounds->Play(name);
}

void PlayerAttack::ChooseButton() { z = PointerAngle(); }

// Moves z by one sector without touching the choice flags. From 300 it goes to 372 and wraps to
// 12; from 288 it stays at 360, which SectorOf reads as 0.
void PlayerAttack::ChooseNearestAbility() {
    z += kSectorDegrees;
    if (z > 360.0f) z -= 360.0f;
}

void PlayerAttack::StopChoosingAbility() { isChoosingAbility = false; }

void PlayerAttack::StartCrash() {
    PlaySound("Crash");
    if (Timemanager* time = Timemanager::instance()) time->StopTime();
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->IsCrash = true;
}

void PlayerAttack::StopCrash() {
    if (Timemanager* time = Timemanager::instance()) time->ContinueTime();
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->IsCrash = false;
}

void PlayerAttack::FinishBlink() {
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->IsBlink = false;
}

// The pool may drop below zero here: 40 damage at 30 stamina leaves -10. The shield is not lowered
// on the spot; ShieldStep does that on its next pass.
void PlayerAttack::UseUpShield(const Quaternion& rotation, const Vector3& position, float damage) {
    currentStamina -= damage;
    if (ShieldHitParticle.empty()) return;
    Entity* shield = Shield.Get();
    Spawn(ShieldHitParticle, position, rotation, shield != nullptr ? &shield->transform() : nullptr);
}

int PlayerAttack::ChosenAbility() const {
    const bool chosen[kAbilityCount] = {BlinkChosen, StimChosen, GrappleChosen, ShieldChosen, CrashChosen};
    for (int i = 0; i < kAbilityCount; ++i)
        if (chosen[i]) return i;
    return -1;
}

// Sets one flag and clears the rest, so choices exclude each other; a number outside 0..4 clears
// them all.
void PlayerAttack::SetChosen(int sector) {
    BlinkChosen = sector == static_cast<int>(Ability::Blink);
    StimChosen = sector == static_cast<int>(Ability::Stim);
    GrappleChosen = sector == static_cast<int>(Ability::Grapple);
    ShieldChosen = sector == static_cast<int>(Ability::Shield);
    CrashChosen = sector == static_cast<int>(Ability::Crash);
}

// The order matters. CommitChoice must read Etimer before KeyTiming zeroes it on release, and
// WheelDisplay must still see the held time so that isChoosingAbility is set when the abilities
// run. That keeps the release that picks an ability from also firing it.
void PlayerAttack::AbilitySteps() {
    releasedE_ = Input::KeyUp(kAbilityKey);
    float h = Input::Axis("Horizontal1");
    float v = Input::Axis("Vertical1");
    // Without a second stick the mouse, moved while the key is held, swings the pointer.
    if (Input::Key(kAbilityKey)) {
        // Movement adds up into a virtual stick: with a travel of 40, 20 pixels reach the 0.5
        // needed to steer. Capping the length at 1 keeps a long drag from having to be undone
        // before the pointer can turn.
        mouseStick_ = mouseStick_ + Vector2(Input::Axis("Mouse X"), Input::Axis("Mouse Y")) / WheelMouseTravel;
        if (mouseStick_.magnitude() > 1.0f) mouseStick_ = mouseStick_.normalized();
    } else {
        mouseStick_ = Vector2();
    }
    // A real stick has priority; the mouse steers only when both axes read exactly zero.
    if (h == 0.0f && v == 0.0f && mouseStick_.magnitude() >= 0.5f) {
        h = mouseStick_.x;
        v = mouseStick_.y;
    }
    CommitChoice();
    WheelDisplay();
    KeyTiming();
    SteerPointer(h, v);
    RegenerateStamina();
    Crash();
    // This resumes time only. IsCrash stays set until the scheduled StopCrash runs.
    if (Input::KeyDown(kCancelTimeStopKey))
        if (Timemanager* time = Timemanager::instance(); time != nullptr && time->TimeIsStopped) time->ContinueTime();
    Blink();
    ShieldStep();
    StimStep();
    GrappleStep();
    if (Slider* bar = StaminaSlider.Get()) bar->value = currentStamina;
}

// Q commits the pointed sector; away from a touch screen, so does letting go of the key that opened it.
void PlayerAttack::CommitChoice() {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    const bool mobile = c != nullptr && c->OnMobile;
    const bool commit = Input::KeyUp(kCommitKey) || (!mobile && releasedE_);
    if (!commit || Etimer <= kWheelHoldTime) return;
    ChooseButton();
    SetChosen(SectorOf(z));
}

// Redraws the highlight each frame from the pointer, while chooseonce limits opening and closing
// to one run each. The size checks allow for lists with fewer than five entries.
void PlayerAttack::WheelDisplay() {
    if (Etimer > kWheelHoldTime) {
        for (const Ref<Entity>& e : AbilitySelectedUI) Show(e, false);
        for (const Ref<Entity>& e : AbilityNotSelectedUI) Show(e, true);
        const auto sector = static_cast<std::size_t>(SectorOf(PointerAngle()));
        if (sector < AbilitySelectedUI.size()) Show(AbilitySelectedUI[sector], true);
        if (sector < AbilityNotSelectedUI.size()) Show(AbilityNotSelectedUI[sector], false);
        if (!chooseonce) {
            // A close less than 0.1 s ago still has its reset pending, which would clear the flag
            // while the reopened wheel is showing.
            Cancel("StopChoosingAbility");
            isChoosingAbility = true;
            chooseonce = true;
            Show(AbilitywheelUI, true);
        }
    } else if (chooseonce) {
        chooseonce = false;
        Schedule("StopChoosingAbility", kLingerTime);
        Show(AbilitywheelUI, false);
    }
}

// On mobile, letting go of the ability key keeps the time, so an open wheel stays up until the
// commit key is released.
void PlayerAttack::KeyTiming() {
    if (Input::Key(kAbilityKey)) Etimer += Time::Delta();
    if (Input::KeyUp(kCommitKey)) Etimer = 0.0f;
    const RigidbodyFirstPersonController* c = rbfps.Get();
    if (releasedE_ && !(c != nullptr && c->OnMobile)) Etimer = 0.0f;
}

// Stick up is 0 degrees, left 90, down 180, right 270; a stick at rest leaves the pointer where it is.
void PlayerAttack::SteerPointer(float h, float v) {
    if (h == 0.0f && v == 0.0f) return;
    // atan2 returns -180..180, and Repeat folds that into 0..360: stick right gives -90, then 270.
    const float angle = Mathf::Repeat(std::atan2(-h, v) * Mathf::Rad2Deg, 360.0f);
    if (Entity* pivot = ChooserPivot.Get()) pivot->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, angle));
    else z = angle;
}

// The cap is tested before adding, so the pool can end slightly above it: 99.9 plus 0.2 gives
// 100.1, and growth stops there. Running abilities and the crash effect pause the refill.
void PlayerAttack::RegenerateStamina() {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    if (currentStamina > kStaminaCap) return;
    if (c != nullptr && (c->IsBlink || c->IsStim || c->IsShield || c->IsGrapple)) return;
    if (const Animator* fx = AbilityEffects.Get();
        fx != nullptr && fx->GetCurrentStateInfo(kEffectsCrashLayer).IsName("CrashEffect"))
        return;
    currentStamina += StaminaIncreaseRate * Time::Delta();
}

// Does not ask CanUseAbility, so a crash can start during an attack or a wall run. The full cost
// is taken at the key, before time stops.
void PlayerAttack::Crash() {
    const Timemanager* time = Timemanager::instance();
    if (!releasedE_ || (time != nullptr && time->TimeIsStopped) || !CrashChosen || isChoosingAbility) return;
    if (currentStamina < kCrashCost) return;
    if (Animator* fx = AbilityEffects.Get()) fx->Play("CrashEffect", kEffectsCrashLayer, 0.0f);
    Schedule("StartCrash", kCrashStartDelay);
    Schedule("StopCrash", kCrashEndDelay);
    currentStamina -= kCrashCost;
}

// Returning true guarantees a controller, which Blink and GrappleStep rely on when they use it
// unchecked.
bool PlayerAttack::CanUseAbility() const {
    const RigidbodyFirstPersonController* c = rbfps.Get();
    if (c == nullptr || isChoosingAbility) return false;
    return !c->IsBlink && !c->IsParkour && !c->IsAttack && !c->IsWallrunning;
}

// The entry limit is 25 but the price is 50, so a blink at 30 stamina leaves -20, which must
// regenerate before the next one.
void PlayerAttack::Blink() {
    if (!releasedE_ || !BlinkChosen || !CanUseAbility() || currentStamina < kBlinkMinimum) return;
    RigidbodyFirstPersonController* c = rbfps.Get();
    if (Rigidbody* body = rb.Get(); body != nullptr && cam) body->SetVelocity(cam->transform().forward() * BlinkBoost);
    PlaySound("Dash");
    c->IsBlink = true;
    Schedule("FinishBlink", kBlinkTime);
    if (Animator* fx = AbilityEffects.Get()) fx->Play("DashEffect", kEffectsDashLayer, 0.0f);
    currentStamina -= kBlinkCost;
}

// The key toggles the shield, and the else keeps one release from lowering and raising it at once.
// Committing another ability leaves it up and draining. Raising needs more than 25 stamina,
// whereas a stim starts at exactly 25.
void PlayerAttack::ShieldStep() {
    RigidbodyFirstPersonController* c = rbfps.Get();
    if (c == nullptr) return;
    if (c->IsShield) {
        if (releasedE_ && ShieldChosen) c->IsShield = false;
    } else if (releasedE_ && ShieldChosen && CanUseAbility() && currentStamina > kBlinkMinimum) {
        PlaySound("Shield");
        c->IsShield = true;
    }
    // Compares the animation with the flag rather than reacting to the key, so a shield lowered by
    // the drain below closes on the next frame.
    if (Animator* fx = AbilityEffects.Get()) {
        const bool open = fx->GetCurrentStateInfo(kEffectsShieldLayer).IsName("ShieldOpen");
        if (c->IsShield && !open) fx->Play("ShieldOpen", kEffectsShieldLayer);
        else if (!c->IsShield && open) fx->Play("ShieldClose", kEffectsShieldLayer);
    }
    if (!c->IsShield) return;
    currentStamina -= kShieldDrain * Time::Delta();
    if (currentStamina <= 0.0f) c->IsShield = false;
}

// The grapple slot casts the secondary weapons' hook along the view without spending a stored count:
// stamina pays for it, and only when the hook catches something.
void PlayerAttack::GrappleStep() {
    // The minimum equals the grapple's cost of 25, so a catch cannot push the pool below zero.
    if (!releasedE_ || !GrappleChosen || !CanUseAbility() || currentStamina < kBlinkMinimum) return;
    const RigidbodyFirstPersonController* c = rbfps.Get();
    SecondaryWeapons* hook = secondary.Get();
    if (hook == nullptr || c->IsGrapple) return;
    if (hook->GrappleAbility()) currentStamina -= kGrappleCost;
}

// Toggles like the shield, at half its drain: a pool of 100 lasts about 20 s.
void PlayerAttack::StimStep() {
    RigidbodyFirstPersonController* c = rbfps.Get();
    if (c == nullptr) return;
    if (c->IsStim) {
        if (releasedE_ && StimChosen) c->IsStim = false;
    } else if (releasedE_ && StimChosen && CanUseAbility() && currentStamina >= kBlinkMinimum) {
        c->IsStim = true;
        PlaySound("Stim");
    }
    if (c->IsStim) {
        currentStamina -= kStimDrain * Time::Delta();
        if (currentStamina <= 0.0f) c->IsStim = false;
    }
    // Set after the drain, so a stim that runs out is switched off in the animator within the same
    // frame.
    if (Animator* fx = AbilityEffects.Get()) fx->SetBool("IsStim", c->IsStim);
}

}  // namespace vl
