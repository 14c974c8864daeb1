// The helicopter's hull as the player's weapons meet it: a shot stopped by one of its "Wall" colliders,
// or a rocket's blast, damages the helicopter it belongs to. Respawning the player removes every hull.
#pragma once

#include "player/combat/CombatPartners.h"

namespace vl {

class AttackHelicopter;

class HelicopterHull : public HullDamageEntry {
    VL_COMPONENT(HelicopterHull)
public:
    Ref<AttackHelicopter> helicopter;  // found on the object when left empty

    void OnCreate() override;
    void GetDamage(float damage) override;
};

}  // namespace vl
