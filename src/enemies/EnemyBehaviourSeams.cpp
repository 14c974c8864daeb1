// replaced by the behaviour files
#include "enemies/EnemyAI.h"

namespace vl {

void EnemyAI::PistolHandler() {}
void EnemyAI::RifleHandler() {}
void EnemyAI::AimGun() {}
void EnemyAI::ShovelHandler() {}
void EnemyAI::ZombieHandler() {}
void EnemyAI::ExplodingZombieHandler() {}
void EnemyAI::Voices() {}
void EnemyAI::Explode() {}
void EnemyAI::FinishReload() {}

}  // namespace vl
