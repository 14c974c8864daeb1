// One gun of the first-person rig: fires hitscan rays from the camera with a spread that grows with the
// player's horizontal speed, scales their damage by the damage multiplier, passes through enemies until
// a wall or a crate, kicks the look with built-up recoil and keeps its ammunition in the stored
// preferences under its object's name followed by "Ammo".
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace vl {

class Animator;
class AudioSource;
class Camera;
class CameraShaker;
class Collider;
class DayNightClock;
class MeshRenderer;
class GunTracer;
class NewPlayer;
class ParticleSystem;
class Rigidbody;
class RigidbodyFirstPersonController;
class Text;

class NewWeapon : public Component {
    VL_COMPONENT(NewWeapon)
public:
    ~NewWeapon() override;

    static constexpr float kRange = 500.0f;              // metres a shot reaches
    static constexpr float kTracerReach = 150.0f;        // metres a tracer runs when nothing stops the ray
    static constexpr float kNoiseRadius = 20.0f;         // metres: enemies this close hear a shot at night
    static constexpr float kNoiseCooldown = 2.0f;        // seconds between two noise alerts
    static constexpr float kAutoReloadDelay = 0.5f;      // seconds of empty magazine before reloading
    static constexpr int kUnlimitedReserve = 100;        // the starting pistol's reserve, always refilled
    static constexpr const char* kStartingPistol = "P1";  // object name of the gun with unlimited reserve

    Ref<Animator> animator;        // hands: float "IdleState", bool "Reloading", "DrawPistol", "Reload"
    Ref<Animator> recoilAnimator;  // recoil layer: float "Recoil"
    bool IsPistol = false;
    bool IsRifle = false;
    bool IsShotgun = false;
    Ref<Camera> cam;       // the first-person camera the rays start from
    Ref<Text> ammoText;    // "magazine/reserve"
    bool CanScope = false;  // zooms while fire is held and fires on release
    float Zoom = 1.0f;       // zoomed field of view = normal / Zoom; >= 1
    float ZoomSpeed = 4.0f;  // blend factor per second while zooming in (out is twice as fast)
    float defaultFOV = 60.0f;
    float ZoomFOV = 60.0f;
    bool ZoomingIn = false;
    float t_zoom = 0.0f;  // 0 unzoomed .. 1 zoomed
    int Pellets = 1;          // rays per shotgun shot
    float FireRate = 0.2f;    // seconds between shots
    float fireRate_temp = 0.2f;  // FireRate, or a third of it in slow motion
    float fire_rate = 0.0f;      // countdown to the next permitted shot, seconds
    int MagazineSize = 10;
    int currentammo = 0;
    int backupAmmo = 0;
    LayerMask enemylayer = LayerMask::Everything();  // what the rays can hit
    Ref<ParticleSystem> MuzzleFlash;
    Ref<GunTracer> tracer;  // streaks each ray to where it stopped; none when unset
    AudioClipPtr shootSound;
    AudioClipPtr reloadSound;  // played once as a reload starts; none when null
    AudioClipPtr emptySound;   // the dry click of a pull on an empty magazine; none when null
    float GunDamage = 10.0f;       // per ray hit, before the multiplier
    float ReloadDuration = 1.5f;   // seconds from the start of a reload to the refill
    bool Reloading = false;
    float autoReloadTImer = 0.0f;  // seconds spent with an empty magazine
    std::string BulletImpact;      // template spawned where a shot stops; none when empty
    float maxRecoilAnim = 1.0f;    // "Recoil" while a shot is fresh
    float RecoilDuration = 0.1f;   // seconds a shot counts as fresh
    bool Shot = false;
    Vector3 newVel;                // the body's velocity without its vertical part
    float a = 0.5f;                // viewport x of the next ray (0.5 is the centre)
    float b = 0.5f;                // viewport y of the next ray
    float move_error = 0.0f;       // spread per m/s of horizontal speed, viewport units
    float hipfire_error = 0.0f;    // base spread, viewport units
    float Recoil_Vertical_Max = 2.0f;
    float Recoil_Vertical_Buildup = 0.5f;
    float Recoil_Vertical_Refresh_Time = 4.0f;  // decay per second
    float Recoil_Horizontal_Max = 1.0f;
    float Recoil_Horizontal_Buildup = 0.2f;
    float Recoil_Horizontal_Refresh_Time = 2.0f;  // decay per second
    float verticalRecoil = 0.0f;
    float horizontalRecoil = 0.0f;
    float Shake = 1.0f;       // camera shake magnitude per shot
    float Frequency = 4.0f;   // camera shake roughness per shot
    Ref<NewPlayer> player;
    Ref<Rigidbody> rb;
    Ref<RigidbodyFirstPersonController> rbfps;
    std::vector<Hit> hits;  // the last ray's hits, nearest first
    std::vector<Ref<MeshRenderer>> renderers;
    Ref<AudioSource> audiosource;
    Ref<DayNightClock> spawnmanager;
    float alerttimer = 0.0f;

    [[nodiscard]] std::string AmmoKey() const { return name() + "Ammo"; }

    void Reload();
    void UpdateAmmo();
    void EnableRenderer();
    void DisableRenderer();
    void Slowmo();
    void SlowmoStop();
    void CancelReload();
    void StopShot();
    // One ray of a shot: the night alert, the stored total, the fresh-shot window, then the hits.
    void Shoot();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    [[nodiscard]] int StoredTotal() const;
    void Fire();
    void PlayOnce(const AudioClipPtr& clip);
    void SpreadPoint(float scale);
    void ShakeCamera(float magnitude);
    void BuildUpRecoil();
    void KickYaw();
    void StartReload();
    void AlertNearbyEnemies();
    void SpawnImpact(const Hit& hit);
    void PushBodies();
    void UpdateZoom(bool fireHeld, bool fireReleased);

    [[nodiscard]] const std::string& StoredKey();

    std::vector<Collider*> nearby_;  // reused by the noise alert
    std::string storedKeyName_;      // the object name `storedKey_` was made from
    std::string storedKey_;
    Ref<CameraShaker> shaker_;
};

}  // namespace vl
