// Every ground enemy: one behaviour configured by six type flags. The shared frame (set-up, perception,
// alerting, movement estimate, ground snapping, action windows, attack volumes, kill bookkeeping) is in
// EnemyAI.cpp and EnemyDeath.cpp; the gun types' handlers in EnemyGunBehaviour.cpp; the close-combat
// types' handlers in EnemyCloseBehaviour.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "player/combat/CombatPartners.h"

namespace vl {

class Animator;
class AudioSource;
class BodyMesh;
class CheckEnable;
class Collider;
class DetectObstruction;
class EnemyHealth;
class Levelmanager;
class RaycastDirection;
class Rigidbody;

class EnemyAI : public EnemyActionEntry {
    VL_COMPONENT(EnemyAI)
public:
    ~EnemyAI() override;

    static constexpr int kAlertCap = 4;             // director count above which alerts do not spread
    static constexpr float kAlertRadius = 20.0f;    // neighbours reached by a spread alert
    static constexpr float kSwitchOffSqrDist = 900.0f;  // farther than 30 units: switched off
    static constexpr float kCheckLOSPeriod = 0.5f;
    static constexpr float kLastPosPeriod = 0.2f;
    static constexpr float kGroundMovePeriod = 0.2f;
    static constexpr float kGroundCheckPeriod = 0.5f;

    // Type flags: set before the first tick.
    bool PistolEnemy = false, MeleeEnemy = false, RifleEnemy = false, ZombieEnemy = false,
         FastZombieEnemy = false, ZombieExplosionEnemy = false;
    bool CanPatrol = false;
    Ref<EnemyHealth> health;
    bool IsAlerted = false;
    bool tempAlert = false;  // this enemy's alert has been spread, or must not be
    bool LineOfSight = false;
    bool BlockedbyEnemy = false;
    float sqrdist = 0.0f;    // to the player, every 0.5 s
    float StopLookDistance = 40.0f;
    LayerMask enemyWallLayer = LayerMask::Everything();
    Ref<DetectObstruction> DetectPlayer;
    Ref<RaycastDirection> GroundRay, ForwardRay;
    Ref<Animator> anim;
    Ref<Rigidbody> rb;
    bool isAction = false;
    Ref<Entity> objtemp;
    bool melee_once = false;
    Vector3 initialpos;
    Vector3 lastPos, relativeTransform;
    Ref<Entity> Player;
    Ref<Levelmanager> lvlmanager;
    Ref<SpawnDirector> spawnManager;
    Ref<CheckEnable> checkenable;
    float zombiesoundTimer = 0.0f, actionTimer = 0.0f;
    bool dead = false;  // the unsuspected kill has been counted
    std::string MoneyPrefab;  // template of a zombie's money drop (carries a MoneyDrop)

    // Gun types. Controllers are animator controller names.
    int pistol_HP = 100, rifle_HP = 100;
    std::string pistolAnim, rifleAnim;
    std::vector<Ref<Entity>> pistol_enemy_objects, rifle_enemy_objects;
    Ref<Entity> spine;
    Vector3 pistol_offsetrotation, rifle_offsetrotation;  // Euler degrees
    Quaternion defaultrot, rot, rotlocal;
    float shoot_timer = 0.0f;
    int bulletsFired = 0;
    int rifle_shotsfired = 0;
    bool reloading = false;
    float Pistol_Fire_Rate = 1.0f, Rifle_Fire_Rate = 0.15f;
    float Pistol_WalkSpeed = 2.0f, Rifle_WalkSpeed = 2.0f;
    Ref<Entity> muzzle, rifle_muzzle;
    std::string bullet;  // template of the enemy bullet
    Ref<AudioSource> Pistol, Rifle;

    // Shovel mercenary.
    int meleeShovelHP = 100;
    std::string meleeAnimator;
    std::vector<Ref<Entity>> melee_shovel_objects;
    Vector3 melee_rotoffset;
    float Shovel_Attack_Rate = 1.5f, Shovel_Dodge_Rate = 3.0f, Shovel_WalkSpeed = 3.0f, Shovel_Dash_Speed = 8.0f;
    float shovel_attackTimer = 0.0f, dodge_timer = 0.0f;
    Ref<DetectObstruction> detectAttack, detectClose;

    // Zombies. Meshes are look names of the body model's BodyMesh.
    int ZombieNormalHP = 100;
    std::string ZombieNormalAnimator;
    std::vector<std::string> zombieMeshes;
    Ref<BodyMesh> meshrend;
    std::vector<Ref<Entity>> zombienormal_objects;
    Vector3 zombie_rotoffset;
    int FastZombieHP = 60, FastZombieSpeed = 6;
    float Zombie_Attack_Rate = 1.5f, Zombie_WalkSpeed = 2.0f;
    float walkspeed = 0.0f;
    float attackTimer = 0.0f;  // the bite countdown; the exploding zombie's fuse
    Ref<DetectObstruction> zombie_detectAttack, zombie_detectClose;
    int ZombieExplosionHP = 60;
    std::string zombieExplosionMesh;
    std::vector<Ref<Entity>> zombieExplosion_objects;
    std::string ExplosionGFX;  // template of the blast effect
    float maxMoveDistance = 10.0f;
    float movetimer = 0.0f;
    float y = 0.0f;  // patrol heading, degrees
    std::vector<Ref<AudioSource>> zombieIdles;
    Ref<AudioSource> zombieHit;

    // Operations (named ones are registered with their exact names).
    void Alerted() override;
    void AlertOthers();
    void Action(float time) override;
    [[nodiscard]] const char* DisarmState() const override;
    void ActionNoTimer();
    void DIE();
    void EnableObject(Ref<Entity> obj, float timeopen, float timeend);
    void Explode();
    void CheckLOS();
    void LastPos();
    void LastPos2();
    void GroundMove();
    void FinishAction();
    void open();
    void close();
    void FinishReload();
    // Back to the working state of a fresh copy (EnemyReuse.cpp), for a pooled body handed out again;
    // the tuning and the partners stay, and the first tick that follows sets the type up anew.
    void ResetForReuse();

    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    void SetUpType();
    void KeepOutOfView();
    void DropZombieMoney();
    [[nodiscard]] bool AlertCapReached() const;

    std::vector<Collider*> nearby_;  // AlertOthers' overlap results, kept so a spread allocates nothing
    // The blast's finds, room made when the type is set so the blast frame allocates nothing.
    std::vector<Collider*> blastFound_;
    std::vector<Ref<Collider>> blastStruck_;

    // Gun types (EnemyGunBehaviour.cpp).
    void PistolHandler();
    void RifleHandler();
    void AimGun();

    // Close-combat types (EnemyCloseBehaviour.cpp).
    void ShovelHandler();
    void ZombieHandler();
    void ExplodingZombieHandler();
    void Voices();
};

}  // namespace vl
