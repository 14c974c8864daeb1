// One secondary weapon as data: the kind it is and its tuning, on the root of its model's template. The
// rig reads it into the player's SecondaryWeapons and the blade's hit volume, so a template file tunes a
// weapon by these names ("SecondaryItem": {"Damage": 70}).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace vl {

class SecondaryItem : public Component {
    VL_COMPONENT(SecondaryItem)
public:
    ~SecondaryItem() override;

    int Kind = -1;                  // SecondaryWeapons' kind number, 0-8; -1: none
    std::string Projectile;         // template a throw or a shot launches; empty for the others
    float ForwardSpeed = 15.0f;     // m/s along the view: a throw, an axe, a rocket (a molotov flies as a grenade)
    float UpSpeed = 4.0f;           // m/s of a throw along the hands' up
    float Damage = 40.0f;           // a blade's, per enemy its swing touches
    float Knockback = 8.0f;         // m/s a blade gives ragdoll pieces it touches
    float KnockbackMain = 4.0f;     // m/s a blade gives an enemy's body
    float Reach = 2.0f;             // m ahead of the eye a blade's volume reaches, 0.5-5
    float GrappleDistance = 40.0f;  // m of the hook's aim rays
    float PullStrength = 1.5f;      // 1/s: the yank's speed per metre to the hook
    float LiftSpeed = 6.0f;         // m/s upwards of the yank
    float HookSpeed = 4.0f;         // hook extension per second
};

}  // namespace vl
