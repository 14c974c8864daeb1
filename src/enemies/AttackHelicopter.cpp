/*
 * Flies a helicopter in one of two roles, chosen by Airdrop: a gunship that follows and shoots the
 * player, or a supply run that crosses the player's starting position and drops a crate. OnFrame
 * checks HP, then hands the frame to Fall, Supply or Attack; once Crashing is set, only Fall runs.
 * Flight is mostly forces scaled by frame time, and those added in one frame sum up. Attack reads
 * LineOfSight, which CheckLOS refreshes on a schedule. The first wall contact during a crash
 * brings the explosion, the money and the scheduled removal.
 */
#include "enemies/AttackHelicopter.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/Captions.h"
#include "enemies/EnemyHealth.h"
#include "flow/Levelmanager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/IKControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "player/combat/Bullet.h"
#include "player/movement/DetectObstruction.h"

namespace vl {

VL_FIELDS(AttackHelicopter, Airdrop, HP, gunnerHP, IKs, anim, rb, rot_speed, offset, gravityTimer, flying_height,
          Helicopter_Horz_Speed, Vertical_Horz_Speed, DetectBuilding, shoot, helicopter, crashSound, outOfSightTime,
          LineOfSight, enemyWallLayer, fireRate, fire_timer, accuracy, pivotGun, muzzle, Bullet, muzzleflash,
          Explosion, CrashExplosion, AirDrop, PassedPlayer, droptimer, DroppedAirdrop, dir, playerIni, dir1,
          CrashTorque, Crashing, Crashed, crashtimer, r, lvlmanager, player, i)
VL_OPERATIONS(AttackHelicopter, GetDamage, SpawnMoney, Gone, CheckLOS, HelicopterCrash)

namespace {

constexpr float kDropTimerMin = 3.0f, kDropTimerMax = 15.0f;  // s after passing the target
constexpr float kLeaveTime = -3.0f;       // drop timer at which the supply run speeds away
constexpr float kSupplyGoneTime = -15.0f; // drop timer at which it is removed
constexpr float kFallHoldTime = 2.0f;     // s of the crash before gravity takes it
constexpr float kRotorRunDown = 0.3f;     // animation speed lost per second while crashing
constexpr float kRestingSpeed = 0.2f;     // m/s: the wreck comes to rest below it
constexpr float kBuildingHold = 2.0f;     // s held up after a building contact
constexpr float kStuckSpeed = 1.0f;       // m/s below which a pushed helicopter is lifted
constexpr float kUnstickLift = 5.0f;      // m
constexpr float kStuckTime = 0.5f;        // s below kStuckSpeed while pushed before it is lifted
constexpr float kGunTurnRate = 10.0f;     // gun pivot interpolation factor, 1/s
constexpr float kGunnerCrashDamage = 1000.0f;
// The rotor sound carries its caption while it closes in within earshot.
constexpr float kHearingDistance = 80.0f;  // m
constexpr float kCaptionPeriod = 1.0f;     // s between caption refreshes
constexpr const char* kCaption = "helicopter";

// Force factors of the flight, in units of Vertical_Horz_Speed or Helicopter_Horz_Speed per second.
constexpr float kHoldUp = 60.0f, kClimbAway = 1000.0f, kSupplyClimb = 300.0f;
// Negative factors make UpForce push down.
constexpr float kCrashSink = -20.0f, kCrashDrop = -60.0f;
constexpr float kCruise = 60.0f, kSpeedAway = 100.0f;

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

// The turn about the vertical axis that faces along `direction`.
Quaternion YawOf(const Vector3& direction) {
    // Too short a vector has no direction to look along, so the result is no turn at all.
    if (direction.sqrMagnitude() < 1e-8f) return Quaternion::identity();
    return Quaternion::Euler(0.0f, Quaternion::LookRotation(direction).eulerAngles().y, 0.0f);
}

}  // namespace

AttackHelicopter::~AttackHelicopter() = default;

void AttackHelicopter::OnCreate() {
    if (!rb) rb = Get<Rigidbody>();
}

void AttackHelicopter::OnStart() {
    lvlmanager = scene().FindComponent<Levelmanager>();
    // The player has to be known before CheckLOS and PlayerPosition are called below.
    if (const Levelmanager* hub = lvlmanager.Get()) player = hub->PlayerMovement;
    CheckLOS();
    // The string names the method, so a rename must change both.
    ScheduleRepeating("CheckLOS", kLosPeriod, kLosPeriod);
    droptimer = Random::Range(kDropTimerMin, kDropTimerMax);
    playerIni = PlayerPosition();
    // The supply run keeps this line for its whole flight; it doesn't follow the player
    // afterwards.
    dir1 = playerIni - transform().position();
    if (AudioSource* engine = helicopter.Get()) engine->Play();
}

Vector3 AttackHelicopter::PlayerPosition() const {
    const Entity* p = player.Get();
    // Without a player the helicopter's own position stands in, so distances to the target come
    // out as zero and Attack neither pushes towards it nor yaws to a meaningless heading.
    return p != nullptr ? p->transform().position() : transform().position();
}

void AttackHelicopter::GetDamage(float DMG) {
    // Only the count changes here; the crash starts in the next OnFrame that finds HP at or below
    // zero.
    HP -= DMG;
    if (const Levelmanager* hub = lvlmanager.Get())
        if (NewPlayer* vitals = hub->newplayer.Get()) vitals->HitmarkerHit();
}

void AttackHelicopter::SpawnMoney() {
    SpawnDirector* director = lvlmanager ? lvlmanager->spawnmanager.Get() : nullptr;
    // Counts i down to zero, so another call spawns nothing until i is set again. It runs down
    // even without a director.
    while (i > 0) {
        i -= 1;
        if (director != nullptr) director->SpawnMoneyHelicopter(transform().position());
    }
}

void AttackHelicopter::Gone() { scene().Destroy(entity()); }

void AttackHelicopter::CheckLOS() {
    // Sight is assumed clear, also when the player or muzzle is absent. Only a hit on a collider
    // tagged "Wall" blocks it; a hit on anything else leaves it true.
    LineOfSight = true;
    const Entity* p = player.Get();
    const Entity* m = muzzle.Get();
    if (p == nullptr || m == nullptr) return;
    Hit hit;
    if (Physics::Linecast(m->transform().position(), p->transform().position(), hit, enemyWallLayer,
                          QueryTriggers::Ignore) &&
        hit.collider->entity().CompareTag("Wall"))
        LineOfSight = false;
}

void AttackHelicopter::HelicopterCrash() {
    Crashing = true;
    // A random horizontal drift for the fall, picked once so that Fall pushes the same way every
    // frame. It isn't normalized, so its strength varies too.
    r = {Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f)};
    // A crash can also start because the gunner died while HP is still positive; then there is no
    // blast and no further damage to the gunner.
    if (HP <= 0.0f) {
        if (ParticleSystem* blast = Explosion.Get()) blast->Play();
        if (EnemyHealth* gunner = gunnerHP.Get()) gunner->GetDamage(kGunnerCrashDamage);
    }
    // The solvers are switched off so that they stop posing the crew during the fall.
    for (const Ref<IKControl>& ik : IKs)
        if (IKControl* solver = ik.Get()) solver->SetEnabled(false);
    if (AudioSource* fall = crashSound.Get()) fall->Play();
}

void AttackHelicopter::UpForce(float k, float dt) {
    if (Rigidbody* body = rb.Get()) body->AddForce({0.0f, Vertical_Horz_Speed * k * dt, 0.0f});
}

void AttackHelicopter::PushAlong(const Vector3& direction, float factor, float dt) {
    Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    body->AddForce(direction.normalized() * (Helicopter_Horz_Speed * factor * dt));
    // Slow for a moment while pushed, not merely slow: one at rest as it appears (or turning back at the
    // edge of its range) would otherwise be lifted 5 m every frame until its speed built up.
    if (body->velocity().magnitude() >= kStuckSpeed || Crashing || Crashed) {
        stuckTime_ = 0.0f;
        return;
    }
    stuckTime_ += dt;
    if (stuckTime_ < kStuckTime) return;
    stuckTime_ = 0.0f;
    transform().SetPosition(transform().position() + transform().up() * kUnstickLift);
}

void AttackHelicopter::AvoidBuildings(float dt) {
    const DetectObstruction* sensor = DetectBuilding.Get();
    if (sensor == nullptr || !sensor->Obstruction) return;
    UpForce(kHoldUp, dt);
    // Restarts the hold in Attack: for the next 2 s gravity stays off and the upward force goes
    // on, even after the sensor clears.
    gravityTimer = 0.0f;
}

void AttackHelicopter::TurnTowards(const Quaternion& target, float dt) {
    // Eases in: each frame covers a share of the remaining angle. A rot_speed of 2 at 0.02 s per
    // frame would turn 4% of what is left.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), target, dt * rot_speed));
}

void AttackHelicopter::OnFrame() {
    const float dt = Time::Delta();
    // The Crashing test makes the crash start once, though HP stays at or below zero.
    if (HP <= 0.0f && !Crashing) HelicopterCrash();
    if (Crashing) {
        Fall(dt);
        return;
    }
    AnnounceNearby(dt);
    if (Airdrop)
        Supply(dt);
    else
        Attack(dt);
}

void AttackHelicopter::Fall(float dt) {
    if (Animator* rotors = anim.Get(); rotors != nullptr && rotors->speed > 0.0f)
        rotors->speed = std::max(0.0f, rotors->speed - kRotorRunDown * dt);
    // The engine note falls with the rotors.
    if (AudioSource* engine = helicopter.Get(); engine != nullptr && anim) engine->SetPitch(0.5f + 0.5f * anim->speed);
    Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    crashtimer += dt;
    // For the first 2 s gravity is off and only the weak sink force pulls down; after that gravity
    // returns with a force three times as strong.
    body->useGravity = false;
    if (crashtimer < kFallHoldTime) UpForce(kCrashSink, dt);
    if (crashtimer > kFallHoldTime) {
        body->useGravity = true;
        UpForce(kCrashDrop, dt);
    }
    // Frees every axis so that the wreck can tumble.
    body->constraints = RigidbodyConstraints::None;
    if (!Crashed) {
        body->AddRelativeTorque(CrashTorque);
        body->AddForce(r * (Helicopter_Horz_Speed * 60.0f * dt));
    } else if (body->velocity().magnitude() < kRestingSpeed) {
        // Physics stops moving the wreck once it has landed and slowed below 0.2 m/s, so it stays
        // where it lies until removed.
        body->isKinematic = true;
    }
}

void AttackHelicopter::Attack(float dt) {
    Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    // outOfSightTime still holds last frame's value here. Seeing the player again sets it to zero
    // below, which calls off the departure unless the removal time has already passed.
    if (outOfSightTime > kLeaveClimbTime) {
        UpForce(kClimbAway, dt);
        body->useGravity = false;
    }
    if (outOfSightTime > kLeaveGoneTime) {
        scene().Destroy(entity());
        return;
    }
    if (const EnemyHealth* gunner = gunnerHP.Get(); gunner != nullptr && gunner->Health < 0.0f && gunner->OnHealthDecrease) {
        HelicopterCrash();
        return;
    }
    const Vector3 here = transform().position();
    const Vector3 target = PlayerPosition();
    // The yaw comes first and offset is applied in the turned frame, so it tilts the helicopter
    // about its own axes whatever way it faces.
    TurnTowards(YawOf(target - here) * Quaternion::Euler(offset), dt);
    if (here.y < flying_height) UpForce(kHoldUp, dt);
    // The direction includes the height difference, so the push also pulls towards the player's
    // level; the force above works against that below flying_height.
    if (Vector3::Distance(here, target) > kCloseDistance) PushAlong(target - here, kCruise, dt);
    AvoidBuildings(dt);
    // Gravity is decided anew each frame: off by default, and on again only when more than 2 s
    // have passed since the sensor last reported an obstruction.
    body->useGravity = false;
    gravityTimer += dt;
    if (gravityTimer > kBuildingHold)
        body->useGravity = true;
    else
        UpForce(kHoldUp, dt);
    outOfSightTime = LineOfSight ? 0.0f : outOfSightTime + dt;

    if (Entity* pivot = pivotGun.Get()) {
        const Vector3 aim = target - pivot->transform().position();
        if (aim.sqrMagnitude() > 1e-8f)
            pivot->transform().SetRotation(
                Quaternion::Slerp(pivot->transform().rotation(), Quaternion::LookRotation(aim), dt * kGunTurnRate));
    }
    fire_timer -= dt;
    // The timer keeps falling while sight is blocked, so a shot may follow at once when sight
    // returns.
    if (fire_timer < 0.0f && LineOfSight) Fire();
}

void AttackHelicopter::Fire() {
    fire_timer = fireRate;
    if (AudioSource* gun = shoot.Get()) gun->Play();
    Entity* m = muzzle.Get();
    if (m == nullptr) return;
    const Vector3 from = m->transform().position();
    Vector3 lead = PlayerPosition() - from;
    // Adding the velocity aims at where the player would be in one second. A player 30 m ahead
    // moving sideways at 4 m/s is aimed at 4 m to that side, before the random error.
    if (const Levelmanager* hub = lvlmanager.Get())
        if (const Rigidbody* body = hub->playerRB.Get()) lead = lead + body->velocity();
    const Vector3 error{Random::Range(-accuracy, accuracy), Random::Range(-accuracy, accuracy),
                        Random::Range(-accuracy, accuracy)};
    const Vector3 aim = lead + error;
    // The muzzle is turned before the spawn because the bullet takes its rotation.
    if (aim.sqrMagnitude() > 1e-8f) m->transform().SetRotation(Quaternion::LookRotation(aim));
    if (ParticleSystem* flash = muzzleflash.Get()) flash->Play();
    if (Bullet.empty()) return;
    Entity* copy = Spawn(Bullet, from, m->transform().rotation());
    if (copy == nullptr) return;
    // Inside this class the field Bullet hides the type of the same name, hence the vl:: prefix.
    if (vl::Bullet* shot = copy->Get<vl::Bullet>()) shot->damage = static_cast<int>(kBulletDamage);
}

void AttackHelicopter::Supply(float dt) {
    Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    body->useGravity = true;
    flying_height = kSupplyHeight;
    const Vector3 here = transform().position();
    dir = playerIni - here;
    // Height is left out, so flying high over the spot still counts as passing. The flag is never
    // cleared, so the countdown goes on as the helicopter moves away.
    if (Flat(dir).magnitude() < kPassRadius) PassedPlayer = true;
    if (PassedPlayer) droptimer -= dt;
    // One timer drives the rest of the run. Drawn as 5, it gives the drop after 5 s, the speeding
    // away after 8 s and the removal after 20 s.
    if (droptimer < 0.0f && !DroppedAirdrop) {
        DroppedAirdrop = true;
        const Vector3 drop = here + transform().right() * kDropSide;
        if (!AirDrop.empty()) Spawn(AirDrop, drop);
        if (lvlmanager)
            if (SpawnDirector* director = lvlmanager->spawnmanager.Get()) director->SpawnMercs(drop);
    }
    // This comes on top of the cruise push below, for a factor of 160 in all.
    if (droptimer < kLeaveTime) body->AddForce(dir1.normalized() * (Helicopter_Horz_Speed * kSpeedAway * dt));
    if (droptimer < kSupplyGoneTime) {
        scene().Destroy(entity());
        return;
    }
    // The forward axis is turned against the direction of travel. A nearly still or purely
    // vertical motion gives no usable heading and leaves the rotation alone.
    const Vector3 heading = -body->velocity();
    if (Flat(heading).sqrMagnitude() > 1e-6f) TurnTowards(YawOf(heading), dt);
    if (here.y < kSupplyHeight) UpForce(kSupplyClimb, dt);
    PushAlong(dir1, kCruise, dt);
    AvoidBuildings(dt);
}

void AttackHelicopter::AnnounceNearby(float dt) {
    captionTimer_ -= dt;
    if (captionTimer_ > 0.0f || !player) return;
    // Set before the distance test, so a helicopter that is too far off or not closing is also
    // tested just once a second.
    captionTimer_ = kCaptionPeriod;
    const Vector3 toPlayer = PlayerPosition() - transform().position();
    const Rigidbody* body = rb.Get();
    // A positive dot product means the velocity has a part towards the player; the player's own
    // movement isn't counted.
    const bool closing = body != nullptr && Vector3::Dot(body->velocity(), toPlayer) > 0.0f;
    if (closing && toPlayer.magnitude() < kHearingDistance) Captions::Heard(kCaption, transform().position());
}

void AttackHelicopter::OnCollisionEnter(const Contact& contact) {
    // Contacts in normal flight are ignored, and so are those after the first landing, which keeps
    // the payout and the removal to one each.
    if (!Crashing || Crashed || contact.collider == nullptr || !contact.collider->entity().CompareTag("Wall")) return;
    Schedule("Gone", kGoneAfterLanding);
    Crashed = true;
    // SpawnMoney uses up this count, so it must be set first. A supply helicopter leaves no money.
    i = kCrashMoney;
    if (!Airdrop) SpawnMoney();
    if (AudioManager* sounds = AudioManager::instance.Get()) sounds->PlayAt("explosion", transform().position());
    if (ParticleSystem* blast = CrashExplosion.Get()) blast->Play();
    if (AudioSource* engine = helicopter.Get()) engine->Stop();
    if (AudioSource* fall = crashSound.Get()) fall->Stop();
}

}  // namespace vl
