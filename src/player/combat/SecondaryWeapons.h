// The player's secondary weapons: the selected one of nine kinds (knife, grenade, bat, throwing axe,
// molotov, katana, rocket launcher, grappling hook, energy drink) is used with its own key. Throwables and
// the rocket spawn projectiles, the blades swing a hit volume, the hook yanks the player to what it hits
// (or an enemy to the player) and the drink boosts the vitals. Every kind has a stored count consumed one
// per use, and a use window blocks the next use until the current one has played out.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/LayerMask.h"

namespace vl {

class Animator;
class CameraShaker;
class Collider;
class LineRenderer;
class NewPlayer;
class Rigidbody;
class RigidbodyFirstPersonController;
class Slider;

class SecondaryWeapons : public Component {
    VL_COMPONENT(SecondaryWeapons)
public:
    // Defined beside the field registration, so every program that builds one also registers its fields.
    ~SecondaryWeapons() override;

    // Kind numbers, as the inventory's secondary list orders them.
    static constexpr int kKinds = 9;
    enum Kind { kKnife, kGrenade, kBat, kThrowingAxe, kMolotov, kKatana, kRPG, kGrapple, kDrink };
    // Stored-count keys by kind number.
    static constexpr const char* kAmmoKeys[kKinds] = {"KnifeAmmo",   "GrenadeAmmo", "BatAmmo",
                                                      "ThrowingAxeAmmo", "MolotovAmmo", "KatanaAmmo",
                                                      "RPGAmmo",     "GrappleAmmo", "DrinkAmmo"};
    static constexpr int kUseKey = 102;          // F
    static constexpr float kBoostTime = 15.0f;   // seconds the drink's boost lasts
    static constexpr float kLungeSpeed = 30.0f;  // m/s of the katana's lunge along the view
    static constexpr float kLungeDrag = 4.0f;    // the lunge brakes quickly

    // Partners; each one left empty is looked up in the player's rig on the first tick.
    Ref<Rigidbody> playerRB;      // the player's body
    Ref<Entity> fpscam;           // the first-person camera object: throws go along its forward
    Ref<Entity> PlayerMovement;   // the player's root: the axe leaves with its rotation
    Ref<Animator> anim;           // first-person arms: "Throw", "ThrowAxe", "SlashMelee", ...
    Ref<NewPlayer> newplayer;     // found among the parents on the first tick

    bool IsAction = false;  // a throw, swing or drink is under way: no other use, no landing roll
    // The selected kind; at most one is set.
    bool IsKnife = false, IsGrenade = false, IsBat = false, IsThrowingAxe = false, IsMolotov = false;
    bool IsKatana = false;  // also: each landed hit renews the use window
    bool IsRPG = false, IsGrapple = false, IsDrink = false;
    // Remaining uses and swings; they hold their scene values until UpdateAmmo loads the stored ones.
    int KnifeHealth = 0, Grenade_Amount = 0, BatHealth = 0, Axe_Amount = 0, Molotov_Amount = 0;
    int KatanaHealth = 0, RPG_Ammo = 0, Grapple_Ammo = 0, Drink_Amount = 0;

    // Projectile templates and where they leave from (grenade and molotov share Grenade_Spawn).
    std::string Grenade_Prefab, Molotov_Prefab, Axe_Prefab, RPG_Prefab;
    Ref<Entity> Grenade_Spawn, Axe_Spawn, RPG_Spawn;
    float forward_Strength = 15.0f;      // m/s of a throw along the view
    float up_Strength = 4.0f;            // m/s of a throw along this object's up
    float axe_forward_Strength = 25.0f;  // m/s
    float rpg_speed = 40.0f;             // m/s

    // First-person models, shown during a use.
    Ref<Entity> BatGFX, KnifeGFX, KatanaGFX, RPG_GFX, Missile_GFX, GrappleGFX, Energy_Drink_GFX;
    // Hit volumes carrying AttackColliderDetect, and the one of the swing in progress.
    Ref<Entity> BatAttackCollider, KnifeAttackCollider, KatanaAttackCollider, currentAttackCollider;

    // The grappling hook.
    std::vector<Ref<Entity>> HookAssists;  // each casts a ray along its forward; a later hit wins
    Ref<Entity> GrapplePoint;              // marker moved to the hit point
    LayerMask GrappleLayer = LayerMask::Everything();
    float GrappleDistance = 40.0f;        // m
    float grapple_upforcee = 6.0f;        // m/s upwards of the yank
    float grapple_forwardforce = 1.5f;    // 1/s: yank speed per metre to the hit point
    float HookSpeed = 4.0f;               // extension per second
    bool IsPulling = false;               // the hook is extending
    Ref<LineRenderer> HookRenderer;       // the rope; carries the GrappleJiggle wobble
    Ref<Entity> Hook, HookStartPoint;     // hook head and rope origin
    Ref<Collider> col;                    // what the last grapple hit
    float t = 0.0f;                       // hook extension, 0..1
    Ref<Slider> BoostSlider;              // HUD: the drink's boost left, seconds; shown only while boosted

    // Opens the use window for `timer` seconds; StopAction closes it.
    void Action(float timer);
    void StopAction();
    void AttackColliderOn();
    void AttackColliderOff();
    void DisableGFXTimer(float timer);
    void DisableGFX();
    // The camera shake of a landed melee hit, as the blade in hand gives it.
    void Shake();
    void Boost();
    void StopBoost();
    void StartPull();
    void Pull();
    void GrenadeThrow();
    void MolotovThrow();
    void ShootRPG();
    void AxeThrow();
    // Selects kind `i` (0-8); any other number leaves none selected.
    void ChangeSecondary(int i);
    // Loads the nine counts from the stored preferences; absent, negative or not whole numbers read as 0.
    void UpdateAmmo();

    // The ability wheel's grapple: the hook cast as a use of the grappling hook would, with no stored count
    // spent; false when a use window is open or no aim ray catches anything.
    bool GrappleAbility();

    // The selected kind; -1 when none is.
    [[nodiscard]] int Selected() const;
    // The count of kind `i`; null outside 0-8.
    [[nodiscard]] int* KindCount(int i);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    [[nodiscard]] bool* KindFlag(int i);
    [[nodiscard]] bool CanUse() const;
    void Use(int kind);
    void ArmsClip(const char* state, float magnitude, float roughness);
    void Restart(const char* state);
    // A blade's swing: its model, hit volume, arms clip with its shake, and its timings in seconds.
    struct Blade {
        const Ref<Entity>& gfx;
        const Ref<Entity>& volume;
        const char* state;
        float magnitude, roughness, on, off, window, hide;
    };
    void Swing(const Blade& blade);
    void Throw(const std::string& prefab);
    void FireGrapple();
    [[nodiscard]] bool CastGrapple();
    void UpdateHook(float dt);
    void Sound(const char* name);
    void ShakeCamera(float magnitude, float roughness, float fadeOut);
    void FindPartners();

    void UpdateBoostBar(float dt);

    float boostLeft_ = 0.0f;  // seconds of the drink's boost left
    Ref<RigidbodyFirstPersonController> rbfps_;
    Ref<CameraShaker> shaker_;
};

}  // namespace vl
