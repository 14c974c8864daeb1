// A shooting-range target: a plate on a hinge that falls back when a shot hits it and stands up
// again a moment later, counting its hits. It takes gun damage like an enemy but is none.
#pragma once

#include "player/combat/CombatPartners.h"

namespace vl {

class NewPlayer;

class RangeTarget : public EnemyDamageEntry {
    VL_COMPONENT(RangeTarget)
public:
    ~RangeTarget() override;

    Ref<Entity> plate;          // the hinged plate; its local x rotation is the fall
    float FallAngle = -80.0f;   // degrees about x when down (backwards, away from the shooter)
    float TurnSpeed = 480.0f;   // degrees per second while falling or rising
    float RiseDelay = 2.0f;     // seconds lying down before it stands again
    bool down = false;
    int hits = 0;
    float damageTaken = 0.0f;   // every hit's damage, summed

    void GetDamage(float damage) override;
    void Rise();

    void OnFrame() override;

private:
    float angle_ = 0.0f;
    Ref<NewPlayer> shooter_;
};

}  // namespace vl
