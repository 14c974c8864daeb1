/*
 * Turns a press of the use key into one use of the selected weapon. OnFrame asks CanUse, takes one
 * from the count, stores it and passes the kind to Use, which starts the clip and schedules the
 * later steps by name. IsAction is set for the length of a use and blocks the next one until
 * StopAction clears it. A kind is a number from 0 to 8 that indexes the flags, the counts and
 * kAmmoKeys alike, so their orders must agree.
 */
#include "player/combat/SecondaryWeapons.h"

#include <string>

#include "audio/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/LineRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/NewPlayer.h"
#include "player/movement/GrappleJiggle.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(SecondaryWeapons, playerRB, fpscam, PlayerMovement, anim, newplayer, IsAction, IsKnife, IsGrenade, IsBat,
          IsThrowingAxe, IsMolotov, IsKatana, IsRPG, IsGrapple, IsDrink, KnifeHealth, Grenade_Amount, BatHealth,
          Axe_Amount, Molotov_Amount, KatanaHealth, RPG_Ammo, Grapple_Ammo, Drink_Amount, Grenade_Prefab,
          Molotov_Prefab, Axe_Prefab, RPG_Prefab, Grenade_Spawn, Axe_Spawn, RPG_Spawn, forward_Strength,
          up_Strength, axe_forward_Strength, rpg_speed, BatGFX, KnifeGFX, KatanaGFX, RPG_GFX, Missile_GFX,
          GrappleGFX, Energy_Drink_GFX, BatAttackCollider, KnifeAttackCollider, KatanaAttackCollider,
          currentAttackCollider, HookAssists, GrapplePoint, GrappleLayer, GrappleDistance, grapple_upforcee,
          grapple_forwardforce, HookSpeed, IsPulling, HookRenderer, Hook, HookStartPoint, col, t, BoostSlider)
VL_OPERATIONS(SecondaryWeapons, Action, StopAction, AttackColliderOn, AttackColliderOff, DisableGFXTimer, DisableGFX,
              Shake, Boost, StopBoost, StartPull, Pull, GrenadeThrow, MolotovThrow, ShootRPG, AxeThrow,
              ChangeSecondary, UpdateAmmo)

namespace {

constexpr float kRestartTime = 0.01f;  // normalized time that restarts a running state
// A throw's tumble: the direction of a (1000, 300, 1000) torque, as a bounded spin. Given as a torque
// with nothing to cap the spin, a light bottle turns thousands of times a second and passes through walls.
constexpr Vector3 kThrowTorque{1000.0f, 300.0f, 1000.0f};
constexpr float kThrowSpin = 7.0f;  // rad/s

void Show(const Ref<Entity>& e, bool shown) {
    if (Entity* obj = e.Get()) obj->SetActive(shown);
}

}  // namespace

SecondaryWeapons::~SecondaryWeapons() = default;

void SecondaryWeapons::OnCreate() { FindPartners(); }

// Runs at creation and again at the first tick. It fills only empty references, so values set
// beforehand win and the second pass picks up what was not there for the first.
void SecondaryWeapons::FindPartners() {
    if (!rbfps_) rbfps_ = rig::Find<RigidbodyFirstPersonController>(*this);
    if (!playerRB) playerRB = rig::Root(*this).Get<Rigidbody>();
    if (!PlayerMovement) PlayerMovement = rig::Root(*this);
    if (!fpscam)
        if (Camera* c = rig::Find<Camera>(*this)) fpscam = c->entity();
}

void SecondaryWeapons::OnStart() {
    FindPartners();
    if (!newplayer) newplayer = GetInParent<NewPlayer>();
    if (!newplayer) newplayer = rig::Find<NewPlayer>(*this);
    DisableGFX();
}

void SecondaryWeapons::Action(float timer) {
    IsAction = true;
    Schedule("StopAction", timer);
}

void SecondaryWeapons::StopAction() {
    // Drops a StopAction still pending, so that ending an action early does not let the old timer
    // cut the next one short.
    Cancel("StopAction");
    IsAction = false;
    Show(BatGFX, false);
}

// Both act on the volume that is current when they fire, not when they were scheduled. A swing's
// `off` therefore has to come before its `window` ends, or a following swing could swap the volume
// and leave the first one on.
void SecondaryWeapons::AttackColliderOn() { Show(currentAttackCollider, true); }
void SecondaryWeapons::AttackColliderOff() { Show(currentAttackCollider, false); }

// The timer hides every model in DisableGFX's list, so it must not outlast the action, or it would
// hide the next weapon. The rocket launcher, for one, hides at 2.0 s and its action ends at 2.3 s.
void SecondaryWeapons::DisableGFXTimer(float timer) { Schedule("DisableGFX", timer); }

void SecondaryWeapons::DisableGFX() {
    // Missile_GFX is not in this list: Use shows it and ShootRPG hides it as the rocket leaves.
    for (const Ref<Entity>* gfx : {&BatGFX, &KnifeGFX, &KatanaGFX, &RPG_GFX, &GrappleGFX, &Energy_Drink_GFX})
        Show(*gfx, false);
}

void SecondaryWeapons::ShakeCamera(float magnitude, float roughness, float fadeOut) {
    if (CameraShaker* s = rig::Shaker(*this, shaker_)) s->ShakeOnce(magnitude, roughness, 0.0f, fadeOut);
}

void SecondaryWeapons::Shake() {
    if (IsBat) ShakeCamera(5.0f, 10.0f, 0.5f);
    else if (IsKnife) ShakeCamera(3.0f, 7.0f, 0.5f);
    else if (IsKatana) ShakeCamera(2.0f, 5.0f, 0.5f);
}

// Gives null for a number outside 0 to 8, which callers use as the test for a valid kind.
bool* SecondaryWeapons::KindFlag(int i) {
    bool* flags[kKinds] = {&IsKnife, &IsGrenade, &IsBat, &IsThrowingAxe, &IsMolotov, &IsKatana, &IsRPG, &IsGrapple, &IsDrink};
    return i >= 0 && i < kKinds ? flags[i] : nullptr;
}

int* SecondaryWeapons::KindCount(int i) {
    int* counts[kKinds] = {&KnifeHealth,  &Grenade_Amount, &BatHealth,    &Axe_Amount,  &Molotov_Amount,
                           &KatanaHealth, &RPG_Ammo,       &Grapple_Ammo, &Drink_Amount};
    return i >= 0 && i < kKinds ? counts[i] : nullptr;
}

// The flags are separate fields, so more than one could be set from outside; the lowest kind
// number then wins.
int SecondaryWeapons::Selected() const {
    const bool flags[kKinds] = {IsKnife, IsGrenade, IsBat, IsThrowingAxe, IsMolotov, IsKatana, IsRPG, IsGrapple, IsDrink};
    for (int k = 0; k < kKinds; ++k)
        if (flags[k]) return k;
    return -1;
}

// Clears all flags before setting one, which keeps the selection single. An invalid number such as
// -1 selects nothing: Selected then gives -1, KindCount gives null and the use key has no effect.
void SecondaryWeapons::ChangeSecondary(int i) {
    for (int k = 0; k < kKinds; ++k) *KindFlag(k) = false;
    if (bool* flag = KindFlag(i)) *flag = true;
}

// Replaces all counts with the stored ones; a missing key gives 0. A bad entry is only read as 0
// and not rewritten, so a stored -2 stays in the store and warns again at the next call.
void SecondaryWeapons::UpdateAmmo() {
    for (int k = 0; k < kKinds; ++k) {
        const char* key = kAmmoKeys[k];
        int count = 0;
        if (Prefs::HasKey(key)) {
            if (Prefs::TypeOf(key) != PrefType::Int) {
                Log::Warn(std::string("Secondary: stored ") + Log::Quote(key) + " is not a whole number; reading it as 0");
            } else if ((count = Prefs::GetInt(key)) < 0) {
                Log::Warn(std::string("Secondary: stored ") + Log::Quote(key) + " is negative (" + std::to_string(count) +
                          "); reading it as 0");
                count = 0;
            }
        }
        *KindCount(k) = count;
    }
}

bool SecondaryWeapons::CanUse() const {
    if (IsAction) return false;
    // Without a controller, only a running action blocks a use.
    if (const RigidbodyFirstPersonController* c = rbfps_.Get())
        if (c->IsZiplining || c->IsVaulting || c->IsClimbing || c->IsRolling) return false;
    return true;
}

void SecondaryWeapons::OnFrame() {
    if (CanUse() && Input::KeyDown(kUseKey)) {
        const int kind = Selected();
        if (int* count = KindCount(kind); count != nullptr && *count >= 1) {
            --*count;
            // Stored at once so that a later UpdateAmmo agrees: with 3 grenades and one thrown, it
            // reads 2 rather than bringing back the third.
            Prefs::SetInt(kAmmoKeys[kind], *count);
            Use(kind);
        }
    }
    // Runs every frame, not just during a use, because the hook still has to retract after the
    // pull.
    UpdateHook(Time::Delta());
    UpdateBoostBar(Time::Delta());
}

void SecondaryWeapons::UpdateBoostBar(float dt) {
    Slider* bar = BoostSlider.Get();
    if (bar == nullptr) return;
    const NewPlayer* vitals = newplayer.Get();
    const bool boosted = vitals != nullptr && vitals->IsBoost;
    // This countdown only feeds the bar; the scheduled StopBoost ends the boost. When IsBoost is
    // cleared by other means, the bar drops to 0 and hides too.
    boostLeft_ = boosted ? Mathf::Max(0.0f, boostLeft_ - dt) : 0.0f;
    if (bar->entity().activeSelf() != boosted) bar->entity().SetActive(boosted);
    if (boosted) bar->SetValue(boostLeft_);
}

void SecondaryWeapons::OnAfterFrame() {
    // Applied after the frame ticks, so a drag written during them does not stand while the
    // katana's action lasts.
    if (IsKatana && IsAction)
        if (Rigidbody* body = playerRB.Get()) body->drag = kLungeDrag;
}

void SecondaryWeapons::Sound(const char* name) {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->Play(name);
}

void SecondaryWeapons::Restart(const char* state) {
    if (Animator* arms = anim.Get()) arms->Play(state, 0, kRestartTime);
}

void SecondaryWeapons::ArmsClip(const char* state, float magnitude, float roughness) {
    ShakeCamera(magnitude, roughness, 1.0f);
    Restart(state);
}

// All times count from this call: the volume can hit only between `on` and `off`, and `window`
// decides when the next use is allowed.
void SecondaryWeapons::Swing(const Blade& blade) {
    Sound("woosh");
    Show(blade.gfx, true);
    ArmsClip(blade.state, blade.magnitude, blade.roughness);
    currentAttackCollider = blade.volume;
    Schedule("AttackColliderOn", blade.on);
    Schedule("AttackColliderOff", blade.off);
    Action(blade.window);
    DisableGFXTimer(blade.hide);
}

void SecondaryWeapons::Use(int kind) {
    switch (kind) {
        case kGrenade:
        case kMolotov:
            Sound("smallwoosh");
            ArmsClip("Throw", 5.0f, 7.0f);
            // The item leaves the hand 0.1 s into the clip, while the next use waits for the full
            // second.
            Schedule(kind == kGrenade ? "GrenadeThrow" : "MolotovThrow", 0.1f);
            Action(1.0f);
            break;
        case kRPG:
            Show(Missile_GFX, true);
            Restart("RPGShoot");
            // The missile sits in the launcher for 0.8 s, until ShootRPG swaps it for a flying
            // rocket.
            Schedule("ShootRPG", 0.8f);
            Action(2.3f);
            Show(RPG_GFX, true);
            DisableGFXTimer(2.0f);
            break;
        case kThrowingAxe:
            Sound("smallwoosh");
            ArmsClip("ThrowAxe", 3.0f, 5.0f);
            Schedule("AxeThrow", 0.1f);
            Action(1.0f);
            break;
        case kBat: Swing({BatGFX, BatAttackCollider, "SlashMelee", 3.0f, 5.0f, 0.1f, 0.3f, 1.0f, 0.7f}); break;
        case kKnife: Swing({KnifeGFX, KnifeAttackCollider, "SlashKnife", 2.0f, 4.0f, 0.05f, 0.2f, 0.6f, 0.5f}); break;
        case kKatana:
            Swing({KatanaGFX, KatanaAttackCollider, "SlashMelee2", 2.0f, 4.0f, 0.05f, 0.2f, 1.0f, 0.5f});
            // Replaces the body's velocity outright, so the lunge is equally fast from a
            // standstill and from a run. It follows the view, including up and down.
            if (Rigidbody* body = playerRB.Get())
                if (const Entity* cam = fpscam.Get()) body->SetVelocity(cam->transform().forward() * kLungeSpeed);
            break;
        case kGrapple: FireGrapple(); break;
        case kDrink:
            Restart("Drink");
            Action(1.3f);
            DisableGFXTimer(1.3f);
            // The boost starts 1.0 s in, shortly before the action ends at 1.3 s.
            Schedule("Boost", 1.0f);
            Show(Energy_Drink_GFX, true);
            break;
        default: break;
    }
}

void SecondaryWeapons::FireGrapple() { (void)CastGrapple(); }

// Does not pass through OnFrame's count, so it costs no grapple ammo. When CanUse refuses, nothing
// is cast and no sound plays.
bool SecondaryWeapons::GrappleAbility() { return CanUse() && CastGrapple(); }

bool SecondaryWeapons::CastGrapple() {
    Sound("grapple");
    // Cleared first, so a miss cannot leave the previous target for the test below.
    col = nullptr;
    // The loop does not stop at a hit: each later hit overwrites the target and the point, so the
    // last assist that hits decides where the hook goes.
    for (const Ref<Entity>& assist : HookAssists) {
        const Entity* from = assist.Get();
        Hit hit;
        if (from == nullptr ||
            !Physics::Raycast(from->transform().position(), from->transform().forward(), hit, GrappleDistance, GrappleLayer))
            continue;
        col = hit.collider;
        if (Entity* point = GrapplePoint.Get()) point->transform().SetPosition(hit.point);
        Show(GrappleGFX, true);
        DisableGFXTimer(0.7f);
        Restart("GrappleFire");
        Action(1.0f);
    }
    if (!col) return false;
    if (rbfps_) rbfps_->IsGrapple = true;
    // The hook flies from 0.1 s to 0.5 s, and only then does Pull move the player. At a HookSpeed
    // of 4 it needs 0.25 s to reach the point, so it arrives before the yank.
    Schedule("StartPull", 0.1f);
    Schedule("Pull", 0.5f);
    return true;
}

void SecondaryWeapons::UpdateHook(float dt) {
    // `t` is the hook's extension, 0 at the launcher and 1 at the point. The clamp makes it end on
    // exactly 0, which the visibility tests below rely on: at speed 4 and 0.02 s frames it falls
    // by 0.08 a frame, and the 13th step from 1 would give -0.04 but gives 0.
    t = Mathf::Clamp01(t + (IsPulling ? HookSpeed : -HookSpeed) * dt);
    const Entity* start = HookStartPoint.Get();
    const Entity* point = GrapplePoint.Get();
    if (Entity* head = Hook.Get(); head != nullptr && start != nullptr && point != nullptr) {
        head->transform().SetPosition(Vector3::Lerp(start->transform().position(), point->transform().position(), t));
        // A retracted hook sits in the launcher: shown only while it is out.
        if (head->activeSelf() != (t != 0.0f)) head->SetActive(t != 0.0f);
    }
    if (LineRenderer* rope = HookRenderer.Get(); rope != nullptr && rope->enabled() != (t != 0.0f))
        rope->SetEnabled(t != 0.0f);
}

// Only sends the hook out, by turning the direction of `t` in UpdateHook; the player's body is not
// moved until Pull.
void SecondaryWeapons::StartPull() {
    IsPulling = true;
    if (LineRenderer* rope = HookRenderer.Get())
        if (GrappleJiggle* jiggle = rope->Get<GrappleJiggle>()) jiggle->HookLaunch();
}

void SecondaryWeapons::Pull() {
    if (NewPlayer* vitals = newplayer.Get()) vitals->time_in_Air = -1.0f;
    // Both flags are cleared before the early return, so a missing point or body cannot leave the
    // hook out or the controller in its grapple state.
    IsPulling = false;
    if (rbfps_) rbfps_->IsGrapple = false;
    const Entity* point = GrapplePoint.Get();
    Rigidbody* body = playerRB.Get();
    if (point == nullptr || body == nullptr) return;
    // Left at full length on purpose of speed: the yank grows with distance. With a
    // grapple_forwardforce of 1.5 and a grapple_upforcee of 6, a point 10 m ahead gives 15 m/s
    // forwards and 6 m/s up.
    const Vector3 d = point->transform().position() - transform().position();
    Collider* hitCollider = col.Get();
    if (hitCollider != nullptr && hitCollider->entity().CompareTag("enemy")) {
        if (EnemyActionEntry* enemy = hitCollider->entity().Get<EnemyActionEntry>()) enemy->Action(1.0f);
        // The minus sign brings the enemy towards the player. At 10 m and a force of 1.5 it comes
        // at 30 m/s while the player moves to meet it at 7.5 m/s, with no added lift.
        if (Rigidbody* enemyBody = hitCollider->attachedRigidbody()) enemyBody->SetVelocity(d * (-2.0f * grapple_forwardforce));
        body->SetVelocity(d * (0.5f * grapple_forwardforce));
        return;
    }
    body->SetVelocity(d * grapple_forwardforce + Vector3::up() * grapple_upforcee);
}

void SecondaryWeapons::Boost() {
    // A second drink during a boost restarts the full time; otherwise the first drink's timer
    // would end it early.
    Cancel("StopBoost");
    Schedule("StopBoost", kBoostTime);
    boostLeft_ = kBoostTime;
    if (NewPlayer* vitals = newplayer.Get()) vitals->IsBoost = true;
}

void SecondaryWeapons::StopBoost() {
    if (NewPlayer* vitals = newplayer.Get()) vitals->IsBoost = false;
}

void SecondaryWeapons::Throw(const std::string& prefab) {
    const Entity* from = Grenade_Spawn.Get();
    const Entity* cam = fpscam.Get();
    if (from == nullptr || cam == nullptr || prefab.empty()) return;
    Entity* item = Spawn(prefab, from->transform().position(), from->transform().rotation());
    if (item == nullptr) return;
    if (Rigidbody* body = item->Get<Rigidbody>()) {
        // Set as a velocity, so the item's mass does not alter the throw. With strengths of 15
        // forwards and 4 up, a level throw leaves at about 15.5 m/s.
        body->SetVelocity(transform().up() * up_Strength + cam->transform().forward() * forward_Strength);
        // Normalizing keeps only the direction, about (0.69, 0.21, 0.69), so the spin is 7 rad/s
        // whatever the size of the torque vector.
        body->SetAngularVelocity(kThrowTorque.normalized() * kThrowSpin);
    }
}

void SecondaryWeapons::GrenadeThrow() { Throw(Grenade_Prefab); }
void SecondaryWeapons::MolotovThrow() { Throw(Molotov_Prefab); }

void SecondaryWeapons::ShootRPG() {
    ShakeCamera(3.0f, 5.0f, 1.0f);
    // Done before the checks, so the missile leaves the launcher even when no rocket can be
    // spawned.
    Show(Missile_GFX, false);
    const Entity* from = RPG_Spawn.Get();
    const Entity* cam = fpscam.Get();
    if (from == nullptr || cam == nullptr || RPG_Prefab.empty()) return;
    const Vector3 velocity = cam->transform().forward() * rpg_speed;
    // The rocket's nose follows its flight, which needs a non-zero rpg_speed to give a direction.
    Entity* rocket = Spawn(RPG_Prefab, from->transform().position(), Quaternion::LookRotation(velocity));
    if (rocket == nullptr) return;
    if (Rigidbody* body = rocket->Get<Rigidbody>()) body->SetVelocity(velocity);
}

void SecondaryWeapons::AxeThrow() {
    const Entity* from = Axe_Spawn.Get();
    const Entity* cam = fpscam.Get();
    const Entity* mover = PlayerMovement.Get();
    if (from == nullptr || cam == nullptr || Axe_Prefab.empty()) return;
    // The axe is turned like the player's body but flies along the view, so looking up or down
    // changes its path and not its starting pose. Without a body it takes the spawn point's
    // rotation.
    const Quaternion facing = mover != nullptr ? mover->transform().rotation() : from->transform().rotation();
    Entity* axe = Spawn(Axe_Prefab, from->transform().position(), facing);
    if (axe == nullptr) return;
    if (Rigidbody* body = axe->Get<Rigidbody>()) body->SetVelocity(cam->transform().forward() * axe_forward_Strength);
}

}  // namespace vl
