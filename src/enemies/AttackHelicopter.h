// The helicopter the director sends, moved only by forces on its rigid body: in attack mode it climbs
// to its flying height, closes in on the player and its door gunner fires with a lead on the player's
// motion; in supply mode it flies straight through where the player stood, drops a crate and a squad
// and flies on. Shot down (or, attacking, its gunner killed) it spins, falls and explodes on the ground.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "player/combat/CombatPartners.h"

namespace vl {

class Animator;
class AudioSource;
class DetectObstruction;
class EnemyHealth;
class IKControl;
class Levelmanager;
class ParticleSystem;
class Rigidbody;

class AttackHelicopter : public HelicopterSortie {
    VL_COMPONENT(AttackHelicopter)
public:
    ~AttackHelicopter() override;

    static constexpr float kLosPeriod = 0.5f;         // s between line-of-sight tests
    static constexpr float kLeaveClimbTime = 15.0f;   // s out of sight before it climbs away
    static constexpr float kLeaveGoneTime = 20.0f;    // s out of sight before it is removed
    static constexpr float kCloseDistance = 20.0f;    // m from the player where it stops closing in
    static constexpr float kPassRadius = 5.0f;        // m, horizontal: the supply run passed the target
    static constexpr float kSupplyHeight = 30.0f;     // m, the supply run's flying height
    static constexpr float kDropSide = 10.0f;         // m to its right where the crate appears
    static constexpr float kGoneAfterLanding = 20.0f; // s from the crash landing to removal
    static constexpr float kBulletDamage = 10.0f;     // per shot
    static constexpr int kCrashMoney = 10;            // drops scattered by a crashed attack helicopter

    // Tuning and state, by the names the director, traces and template files use.
    float HP = 300.0f;                  // hull health
    Ref<EnemyHealth> gunnerHP;          // the door gunner's health
    std::vector<Ref<IKControl>> IKs;    // the gunner's limb solvers, switched off at the crash
    Ref<Animator> anim;                 // the rotors; runs down while crashing
    Ref<Rigidbody> rb;                  // found on the object when left empty
    float rot_speed = 1.0f;             // turning rate factor, 1/s
    Vector3 offset;                     // Euler degrees applied after facing the player (attack mode)
    float gravityTimer = 0.0f;          // s since the last building contact or spawn
    float flying_height = 15.0f;        // m, the least height in attack mode; 30 in supply mode
    float Helicopter_Horz_Speed = 1.0f; // horizontal force factor
    float Vertical_Horz_Speed = 1.0f;   // vertical force factor
    Ref<DetectObstruction> DetectBuilding;  // buildings ahead or below
    Ref<AudioSource> shoot;             // the gun
    Ref<AudioSource> helicopter;        // the engine loop
    Ref<AudioSource> crashSound;        // the rotors running down, from the crash on
    float outOfSightTime = 0.0f;        // s without line of sight
    bool LineOfSight = false;
    LayerMask enemyWallLayer = LayerMask::Everything();  // what the line-of-sight test sees
    float fireRate = 0.3f;              // s between shots
    float fire_timer = 0.0f;            // s to the next shot
    float accuracy = 1.0f;              // m, half-width of the aim error per axis
    Ref<Entity> pivotGun, muzzle;
    std::string Bullet;                 // bullet template
    Ref<ParticleSystem> muzzleflash, Explosion, CrashExplosion;
    std::string AirDrop;                // crate template
    bool PassedPlayer = false;
    float droptimer = 0.0f;             // s; counts down once the target is passed
    bool DroppedAirdrop = false;
    Vector3 dir;                        // to the target point, refreshed every frame (supply mode)
    Vector3 playerIni;                  // where the player stood when it appeared
    Vector3 dir1;                       // the supply run's flight line
    Vector3 CrashTorque;                // torque in its own frame, applied every frame while falling
    bool Crashing = false;
    bool Crashed = false;
    float crashtimer = 0.0f;            // s since the crash began
    Vector3 r;                          // horizontal drift of the fall
    Ref<Levelmanager> lvlmanager;
    Ref<Entity> player;
    int i = 0;                          // money drops still to be spawned

    void GetDamage(float DMG);
    void SpawnMoney();
    void Gone();
    void CheckLOS();
    void HelicopterCrash();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const Contact& contact) override;

private:
    void Fall(float dt);
    void Attack(float dt);
    void Supply(float dt);
    void Fire();
    void UpForce(float k, float dt);
    // Pushes along `direction`; stuck below 1 m/s for half a second, it is lifted 5 m along its own up.
    void PushAlong(const Vector3& direction, float factor, float dt);
    void AvoidBuildings(float dt);
    void TurnTowards(const Quaternion& target, float dt);
    void AnnounceNearby(float dt);
    [[nodiscard]] Vector3 PlayerPosition() const;

    float captionTimer_ = 0.0f;  // s to the next "Helicopter approaching" caption
    float stuckTime_ = 0.0f;     // s pushed while slower than 1 m/s
};

}  // namespace vl
