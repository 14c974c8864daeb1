// An enemy's health as the combat benchmarks see it: sums what it is dealt, so a run can check its
// blows and shots land.
#pragma once

#include "player/combat/CombatPartners.h"

namespace vl::bench {

class BenchEnemy : public EnemyDamageEntry {
    VL_COMPONENT(BenchEnemy)
public:
    void GetDamage(float damage) override { taken += damage; }
    float taken = 0.0f;
};

}  // namespace vl::bench
