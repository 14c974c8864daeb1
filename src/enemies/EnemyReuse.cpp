// What a pooled enemy body forgets before it is handed out again: everything a fight, a patrol or a
// death wrote into its behaviour and health since it was spawned.
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"

namespace vl {

void EnemyAI::ResetForReuse() {
    IsAlerted = false;
    tempAlert = false;
    LineOfSight = false;
    BlockedbyEnemy = false;
    sqrdist = 0.0f;
    isAction = false;
    objtemp = nullptr;
    melee_once = false;
    initialpos = lastPos = relativeTransform = Vector3::zero();
    zombiesoundTimer = actionTimer = 0.0f;
    dead = false;
    rot = rotlocal = Quaternion::identity();
    shoot_timer = 0.0f;
    bulletsFired = rifle_shotsfired = 0;
    reloading = false;
    shovel_attackTimer = dodge_timer = 0.0f;
    walkspeed = attackTimer = movetimer = y = 0.0f;
}

void EnemyHealth::ResetForReuse() {
    originalHealth = 0.0f;
    Dead = false;
    OnHealthDecrease = false;
    halved = false;
    OnHealthHalved = false;
}

}  // namespace vl
