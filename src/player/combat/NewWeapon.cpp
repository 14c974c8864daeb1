/*
 * Drives a gun from trigger to impact, with its ammunition, zoom, recoil and reload. OnFrame runs
 * the timers and reads the keys; Fire spends the round and picks the spread, and Shoot casts the
 * ray and deals the damage. Rounds are split between currentammo and backupAmmo, while the store
 * holds their sum, so code that changes one has to keep that sum right. Enabling the gun makes it
 * the player's current weapon, through which NewPlayer hides it and switches its slow-motion
 * firing.
 */
#include "player/combat/NewWeapon.h"

#include <cstdio>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "player/combat/CombatPartners.h"
#include "player/combat/GunTracer.h"
#include "player/combat/ImpactRing.h"
#include "player/combat/NewPlayer.h"
#include "player/combat/ShotTargets.h"
#include "player/combat/Timemanager.h"
#include "player/movement/HoldToggle.h"
#include "player/movement/PlayerRig.h"
#include "player/movement/RigidbodyFirstPersonController.h"

namespace vl {

VL_FIELDS(NewWeapon, animator, recoilAnimator, IsPistol, IsRifle, IsShotgun, cam, ammoText, CanScope, Zoom,
          ZoomSpeed, defaultFOV, ZoomFOV, ZoomingIn, t_zoom, Pellets, FireRate, fireRate_temp, fire_rate,
          MagazineSize, currentammo, backupAmmo, tracer, GunDamage, ReloadDuration, Reloading, autoReloadTImer,
          BulletImpact, maxRecoilAnim, RecoilDuration, Shot, newVel, a, b, move_error, hipfire_error,
          Recoil_Vertical_Max, Recoil_Vertical_Buildup, Recoil_Vertical_Refresh_Time, Recoil_Horizontal_Max,
          Recoil_Horizontal_Buildup, Recoil_Horizontal_Refresh_Time, verticalRecoil, horizontalRecoil, Shake,
          Frequency, player, rb, rbfps, renderers, audiosource, alerttimer)
VL_OPERATIONS(NewWeapon, Reload, UpdateAmmo, EnableRenderer, DisableRenderer, Slowmo, SlowmoStop, CancelReload,
              StopShot)

namespace {

constexpr int kFireKey = KeyCode::kG;
constexpr int kReloadKey = KeyCode::kR;
constexpr float kDrawStart = 0.01f;        // normalized time that restarts a running state
constexpr float kReloadFade = 4.0f;        // normalized cross-fade into "Reload"
constexpr float kShakeFadeOut = 0.5f;      // seconds
// A shot's shake is a kick of the view, not a step of the eye: at the usual 0.15 m per unit a
// shotgun's stacked pellets carried the eye half a metre out of the body, into view of its own torso.
const Vector3 kShotShakeTravel{0.02f, 0.02f, 0.02f};  // metres per unit of magnitude
constexpr float kCrouchedSpread = 0.5f;    // sliding or crouching halves the spread and the shake
constexpr float kPushUp = 10.0f;           // m/s upwards given to a body a shot passes
constexpr float kPushBack = 30.0f;         // m/s against the hit normal

// With no time manager in the scene the damage stays unscaled.
float Multiplier() {
    const Timemanager* t = Timemanager::instance();
    return t != nullptr ? t->Damage_Multiplier : 1.0f;
}

}  // namespace

NewWeapon::~NewWeapon() = default;

// The stored number covers the magazine and the reserve together. A missing key quietly means no
// rounds; a value of the wrong type or below zero also reads as 0, with a warning, so callers
// never see a negative total.
int NewWeapon::StoredTotal() const {
    const std::string key = AmmoKey();
    if (!Prefs::HasKey(key)) return 0;
    if (Prefs::TypeOf(key) != PrefType::Int) {
        Log::Warn("Gun: stored " + Log::Quote(key) + " is not a whole number; reading it as 0");
        return 0;
    }
    const int total = Prefs::GetInt(key);
    if (total < 0) {
        Log::Warn("Gun: stored " + Log::Quote(key) + " is negative (" + std::to_string(total) + "); reading it as 0");
        return 0;
    }
    return total;
}

void NewWeapon::OnCreate() {
    spawnmanager = Scene::Find<DayNightClock>();
    audiosource = Get<AudioSource>();
    std::vector<MeshRenderer*> found;
    entity().GetAllInChildren<MeshRenderer>(found, true);
    renderers.assign(found.begin(), found.end());
    animator = GetInParent<Animator>();
    hits.reserve(64);
    nearby_.reserve(64);

    // The whole stored total starts as reserve, and Reload then moves a magazine's worth across
    // without delay. With 50 stored and a magazine of 12 the gun starts with 12 loaded and 38 in
    // reserve.
    currentammo = 0;
    fireRate_temp = FireRate;
    backupAmmo = name() == kStartingPistol ? kUnlimitedReserve : StoredTotal();
    Reload();
}

// The references are fetched on every enabling, not just at creation, and the gun enters itself as
// the player's current weapon, replacing the one before.
void NewWeapon::OnEnable() {
    rb = GetInParent<Rigidbody>();
    player = GetInParent<NewPlayer>();
    rbfps = GetInParent<RigidbodyFirstPersonController>();
    if (NewPlayer* p = player.Get()) {
        p->currentWeaponR = &entity();
        p->currentWeaponScriptR = this;
    }
    EnableRenderer();
    if (Animator* hands = animator.Get()) hands->Play("DrawPistol", 0, kDrawStart);
    ZoomingIn = false;
    if (const Camera* c = cam.Get()) {
        defaultFOV = c->fieldOfView;
        // Zoom divides the field of view: 60 degrees with a Zoom of 4 gives 15. It must not be
        // zero.
        ZoomFOV = defaultFOV / Zoom;
    }
    // A scoped gun zooms while fire is held; in toggle mode one tap zooms and the next one fires.
    if (CanScope && HoldToggle::ScopeToggles()) Input::SetToggle(kFireKey, true);
}

void NewWeapon::OnDisable() {
    // The toggle belongs to the key, not to the gun, so it would otherwise stay on for the next
    // gun that fires with the same key.
    if (CanScope) Input::SetToggle(kFireKey, false);
}

void NewWeapon::EnableRenderer() {
    // The first renderer stands for all of them. NewPlayer calls this every frame, and without the
    // early return the draw clip would restart each time.
    if (renderers.empty() || (renderers.front() && renderers.front()->enabled())) return;
    for (Ref<MeshRenderer>& r : renderers)
        if (MeshRenderer* m = r.Get()) m->SetEnabled(true);
    if (Animator* hands = animator.Get()) hands->Play("DrawPistol", 0, kDrawStart);
}

void NewWeapon::DisableRenderer() {
    if (renderers.empty() || (renderers.front() && !renderers.front()->enabled())) return;
    for (Ref<MeshRenderer>& r : renderers)
        if (MeshRenderer* m = r.Get()) m->SetEnabled(false);
}

// Dropping the wait lets the next shot come at once. A third of the delay partly makes up for the
// slowed clock: 0.3 s becomes 0.1 game seconds, which at time scale 0.2 is 0.5 real seconds.
// Calling it twice without SlowmoStop between would divide twice.
void NewWeapon::Slowmo() {
    fire_rate = 0.0f;
    fireRate_temp /= 3.0f;
}

void NewWeapon::SlowmoStop() { fireRate_temp = FireRate; }

// No rounds have to be given back, because they move only when the scheduled Reload runs.
void NewWeapon::CancelReload() {
    Cancel("Reload");
    Reloading = false;
}

void NewWeapon::StopShot() { Shot = false; }

// The end of a reload, not its start: StartReload schedules it. It moves rounds without changing
// their sum. With a magazine of 12, 5 loaded and 20 in reserve it leaves 12 and 13; with only 4 in
// reserve it leaves 9 and 0.
void NewWeapon::Reload() {
    const int room = MagazineSize - currentammo;
    if (backupAmmo < room) {
        currentammo += backupAmmo;
        backupAmmo = 0;
    } else {
        currentammo = MagazineSize;
        backupAmmo -= room;
    }
    Reloading = false;
    if (Animator* hands = animator.Get()) hands->SetBool("Reloading", false);
}

// Takes up a change made to the stored total. If that was raised to 80 while 10 rounds are loaded,
// the reserve becomes 70.
void NewWeapon::UpdateAmmo() { backupAmmo = StoredTotal() - currentammo; }

void NewWeapon::OnFrame() {
    const float dt = Time::Delta();
    if (Animator* hands = animator.Get()) {
        if (IsPistol) hands->SetFloat("IdleState", 1.0f);
        else if (IsRifle) hands->SetFloat("IdleState", 2.0f);
        else hands->SetFloat("IdleState", 0.0f, 0.2f, dt);
    }
    if (Animator* recoil = recoilAnimator.Get()) {
        if (Shot) recoil->SetFloat("Recoil", maxRecoilAnim, 0.05f, dt);
        else recoil->SetFloat("Recoil", 0.0f, 0.2f, dt);
    }

    const bool unlimited = name() == kStartingPistol;
    if (unlimited) backupAmmo = kUnlimitedReserve;
    if (Text* counter = ammoText.Get()) {
        // Two ints of up to 11 characters with a slash and the terminator need 24 bytes, so the
        // line always fits.
        char line[32];
        if (unlimited) std::snprintf(line, sizeof line, "%d/inf", currentammo);
        else std::snprintf(line, sizeof line, "%d/%d", currentammo, backupAmmo);
        if (counter->text != line) counter->text = line;  // assigning into the kept capacity
    }

    const bool fireHeld = Input::Key(kFireKey);
    const bool fireReleased = Input::KeyUp(kFireKey);
    // Runs ahead of the firing test and sets the field of view from t_zoom before lowering it. The
    // shot fired on release therefore still goes out through the zoomed view.
    if (CanScope) UpdateZoom(fireHeld, fireReleased);

    const Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    newVel = body->velocity();
    // Vertical speed is dropped, so jumping or falling doesn't widen the spread.
    newVel.y = 0.0f;
    fire_rate -= dt;
    if (verticalRecoil > 0.0f) verticalRecoil -= Recoil_Vertical_Refresh_Time * dt;
    if (horizontalRecoil > 0.0f) horizontalRecoil -= Recoil_Horizontal_Refresh_Time * dt;

    const NewPlayer* vitals = player.Get();
    if (vitals == nullptr) return;
    // A scoped gun fires when the key is let go, since holding it is what zooms. Other guns repeat
    // for as long as it is held.
    const bool trigger = CanScope ? fireReleased : fireHeld;
    if (fire_rate < 0.0f && trigger && currentammo >= 1 && !vitals->IsAction && !Reloading) Fire();
    // For an unscoped gun this tests the press rather than the hold, or the empty sound would
    // start again every frame.
    const bool pulled = CanScope ? fireReleased : Input::KeyDown(kFireKey);
    if (pulled && currentammo <= 0 && !Reloading) PlayOnce(emptySound);

    // The count runs only while the magazine is empty, and StartReload clears it once a reload
    // really begins. With no reserve the request is repeated without effect until rounds arrive.
    if (currentammo <= 0 && !Reloading) autoReloadTImer += dt;
    if (Input::KeyDown(kReloadKey) || autoReloadTImer > kAutoReloadDelay) StartReload();
    alerttimer -= dt;
}

void NewWeapon::UpdateZoom(bool fireHeld, bool fireReleased) {
    if (fireHeld && fire_rate < 0.0f && !Reloading) ZoomingIn = true;
    if (fireReleased) ZoomingIn = false;
    if (Camera* c = cam.Get()) c->fieldOfView = Mathf::Lerp(defaultFOV, ZoomFOV, t_zoom);
    const float dt = Time::Delta();
    // Zooming out is twice as fast as zooming in: at a ZoomSpeed of 4 the full way takes 0.25 s in
    // and 0.125 s out.
    t_zoom += ZoomingIn ? ZoomSpeed * dt : -2.0f * ZoomSpeed * dt;
    t_zoom = Mathf::Clamp01(t_zoom);
}

// Refuses when a reload is running, the reserve is empty or the magazine is full. The rounds
// arrive ReloadDuration later, when Reload runs and also clears the animator's "Reloading".
void NewWeapon::StartReload() {
    if (Reloading || backupAmmo < 1 || currentammo >= MagazineSize) return;
    autoReloadTImer = 0.0f;
    Reloading = true;
    Cancel("Reload");
    Schedule("Reload", ReloadDuration);
    PlayOnce(reloadSound);
    if (Animator* hands = animator.Get()) {
        hands->CrossFade("Reload", kReloadFade);
        hands->SetBool("Reloading", true);
    }
}

void NewWeapon::PlayOnce(const AudioClipPtr& clip) {
    if (AudioSource* source = audiosource.Get(); source != nullptr && clip) source->PlayOneShot(clip);
}

void NewWeapon::Fire() {
    fire_rate = fireRate_temp;
    if (AudioSource* source = audiosource.Get()) {
        source->SetClip(shootSound);
        source->Play();
    }
    if (ParticleSystem* flash = MuzzleFlash.Get()) flash->Play();

    if (IsShotgun) {
        // One round covers all the pellets. It is taken before the loop because every Shoot call
        // stores the remaining total.
        currentammo -= 1;
        // The shotgun kicks sideways before this shot's recoil is added, so it uses what earlier
        // shots have left. The single-shot path below builds up first and kicks afterwards.
        KickYaw();
        for (int i = 0; i < Pellets; ++i) {
            SpreadPoint(1.0f);
            ShakeCamera(Shake);
            Shoot();
        }
        BuildUpRecoil();
        return;
    }
    const RigidbodyFirstPersonController* c = rbfps.Get();
    const float scale = c != nullptr && (c->IsSliding || c->IsCrouch) ? kCrouchedSpread : 1.0f;
    SpreadPoint(scale);
    ShakeCamera(Shake * scale);
    // Must come before Shoot, which stores currentammo plus backupAmmo: with 12 and 38 the stored
    // total becomes 49. In the other order the spent round would be back after the next load.
    currentammo -= 1;
    Shoot();
    BuildUpRecoil();
    KickYaw();
}

void NewWeapon::SpreadPoint(float scale) {
    const float speed = newVel.magnitude();
    const float base = hipfire_error * scale;
    const float moving = move_error * scale;
    const float u1 = Random::Range(-base, base);
    const float u2 = Random::Range(-moving, moving);
    const float u3 = Random::Range(-base, base);
    const float u4 = Random::Range(-moving, moving);
    // Viewport coordinates, with 0.5 as the centre of the view. With a hipfire_error of 0.02, a
    // move_error of 0.005 and a speed of 6 m/s the point strays by at most 0.05, so it lies
    // between 0.45 and 0.55; a scale of 0.5 halves that. As the offsets are fractions of the view,
    // a zoomed view narrows the angle too.
    a = 0.5f + u1 + speed * u2;
    b = 0.5f + u3 + speed * u4;
}

void NewWeapon::ShakeCamera(float magnitude) {
    if (CameraShaker* s = rig::Shaker(*this, shaker_))
        s->ShakeOnce(magnitude, Frequency, 0.0f, kShakeFadeOut, kShotShakeTravel,
                     CameraShake::defaultRotationInfluence());
}

// The recoil edits the look's target quaternions component-wise; the look turns them into rotation.
void NewWeapon::BuildUpRecoil() {
    // The limit is tested before adding, so the value can end above the maximum by less than one
    // build-up. With a maximum of 0.05 and steps of 0.02 it stops at 0.06.
    if (verticalRecoil < Recoil_Vertical_Max) verticalRecoil += Recoil_Vertical_Buildup;
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->mouseLook.m_CameraTargetRot.x -= verticalRecoil;
    if (horizontalRecoil < Recoil_Horizontal_Max) horizontalRecoil += Recoil_Horizontal_Buildup;
}

void NewWeapon::KickYaw() {
    const float kick = Random::Range(-horizontalRecoil, horizontalRecoil);
    if (RigidbodyFirstPersonController* c = rbfps.Get()) c->mouseLook.m_CharTargetRot.y += kick;
}

void NewWeapon::AlertNearbyEnemies() {
    const DayNightClock* clock = spawnmanager.Get();
    // Noise matters only at night, and without a clock in the scene nobody is alerted. The
    // cooldown set by a shotgun's first pellet also spares the others the search.
    if (clock == nullptr || clock->IsDay() || alerttimer >= 0.0f) return;
    alerttimer = kNoiseCooldown;
    const Vector3 here = transform().position();
    Physics::OverlapSphere(here, kNoiseRadius, nearby_);
    for (Collider* collider : nearby_) {
        Entity& e = collider->entity();
        // The sphere finds colliders that merely reach into it, so the distance to the object's
        // own position is checked again. Comparing squares avoids a square root.
        if (e.tag() != "enemy" || (e.transform().position() - here).sqrMagnitude() >= kNoiseRadius * kNoiseRadius)
            continue;
        if (NoiseListener* ai = e.Get<NoiseListener>()) ai->Alerted();
    }
}

void NewWeapon::SpawnImpact(const Hit& hit) {
    if (BulletImpact.empty()) return;
    scene().System<ImpactRing>().Place(BulletImpact, hit.point, Quaternion::LookRotation(hit.normal));
}

// Sets the velocity outright, so a body's earlier motion is lost and repeated pushes don't add up.
// A hit normal of (0, 0, -1) gives (0, 10, 30), upwards and away from the struck face.
void NewWeapon::PushBodies() {
    for (const Hit& h : hits)
        if (h.rigidbody != nullptr) h.rigidbody->SetVelocity(Vector3::up() * kPushUp - h.normal * kPushBack);
}

// Handles one ray, so a shotgun calls it once per pellet. The alert, the stored total and the
// recoil flag come first and take effect even when there is no camera to aim through.
void NewWeapon::Shoot() {
    AlertNearbyEnemies();
    Prefs::SetInt(StoredKey(), currentammo + backupAmmo);
    Shot = true;
    // Dropping the pending call makes the recoil pose last RecoilDuration from the latest shot.
    // Otherwise an earlier shot's timer would end it in the middle of a burst.
    Cancel("StopShot");
    Schedule("StopShot", RecoilDuration);

    const Camera* c = cam.Get();
    if (c == nullptr) return;
    const Ray ray = c->ViewportPointToRay({a, b, 0.0f});
    // The loop below needs the hits in order from near to far, since it stops at the first wall or
    // airdrop and leaves out what lies behind.
    Physics::RaycastAll(ray.origin, ray.direction, hits, kRange, enemylayer);
    const float damage = GunDamage * Multiplier();
    // Every hit that lets the ray on pushes all bodies along it to the same velocity, so pushing once
    // after the walk leaves them as pushing after each such hit would.
    bool passedThrough = false;
    // The end of the tracer when nothing stops the ray; a wall or an airdrop replaces it with the
    // point hit.
    Vector3 stop = ray.origin + ray.direction * kTracerReach;
    ShotTargets* targets = nullptr;  // looked up at the first enemy piece
    const auto enemyOf = [&](Collider& piece) {
        if (targets == nullptr) targets = &scene().System<ShotTargets>();
        return targets->EnemyOf(piece);
    };
    for (const Hit& hit : hits) {
        const std::string_view tag = hit.collider->entity().tag();
        if (tag == "Wall" || tag == "Airdrop") stop = hit.point;
        if (tag == "Wall") {
            SpawnImpact(hit);
            if (HullDamageEntry* hull = hit.collider->entity().GetInParent<HullDamageEntry>()) hull->GetDamage(damage);
            break;
        }
        if (tag == "Airdrop") {
            SpawnImpact(hit);
            if (CrateDamageEntry* crate = hit.collider->entity().GetInParent<CrateDamageEntry>())
                crate->TakeDamage(damage);
            break;
        }
        if (tag == "enemyragdoll") {
            // Enemy pieces don't end the loop, so one round can go through several enemies. With a
            // GunDamage of 20 and a multiplier of 1.5 a body piece takes 30 and a head 60.
            if (EnemyDamageEntry* health = enemyOf(*hit.collider)) health->GetDamage(damage);
        } else if (tag == "enemyragdollhead") {
            if (EnemyDamageEntry* health = enemyOf(*hit.collider)) health->GetDamage(2.0f * damage);
        }
        passedThrough = true;
    }
    if (GunTracer* streak = tracer.Get()) streak->Streak(stop);
    if (passedThrough) PushBodies();
}

const std::string& NewWeapon::StoredKey() {
    // Rebuilt only when the object is renamed: a long gun name would otherwise allocate every shot.
    if (storedKeyName_ != name()) {
        // The name and the key change together, so the comparison above is enough to tell whether
        // the key is current. Callers get a reference to the member, whose text changes after a
        // rename.
        storedKeyName_ = name();
        storedKey_ = AmmoKey();
    }
    return storedKey_;
}

}  // namespace vl
