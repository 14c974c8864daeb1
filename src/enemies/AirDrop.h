// The crate a supply helicopter drops: it floats down under its parachute spinning slowly, upright;
// once on the ground the parachute shrinks away. Shot open (more than 50 damage in all) it leaves
// three money or gold drops and five ammunition pickups.
#pragma once

#include "player/combat/CombatPartners.h"

namespace vl {

class Levelmanager;
class Rigidbody;

class AirDrop : public CrateDamageEntry {
    VL_COMPONENT(AirDrop)
public:
    static constexpr float kHealth = 50.0f;      // crate health at creation
    static constexpr float kSpinTorque = 100.0f; // about the vertical axis, per second of fall
    static constexpr float kShrinkRate = 3.0f;   // parachute scale lost per second after landing
    static constexpr float kLandedDrag = 1.0f;   // 1/s once on the ground
    static constexpr int kMoneyDrops = 3;
    static constexpr int kAmmoDrops = 5;

    Ref<Rigidbody> rb;            // found on the object when left empty
    Ref<Entity> parachuteGFX;
    bool HitGround = false;       // touched a collider tagged "Wall"
    float scale = 0.0f;           // the parachute's scale; 1 at the first tick
    float hp = kHealth;
    Ref<Levelmanager> lvlmanager;

    void TakeDamage(float dmg) override;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const Contact& contact) override;

private:
    void Open();
    bool opened_ = false;
};

}  // namespace vl
