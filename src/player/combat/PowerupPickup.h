// A power-up lying in a level: walking into it hands its kind to the level's `Powerup`, which then
// waits for the fire key. It is taken only while no other power-up is held, and lies there again
// `returnDelay` seconds after it was taken.
#pragma once

#include "platform/core/Component.h"
#include "player/combat/Powerup.h"

namespace vl {

class PowerupPickup : public Component {
    VL_COMPONENT(PowerupPickup)
public:
    Powerup::Kind kind = Powerup::Kind::SlowTime;
    float returnDelay = Powerup::kRechargeTime;  // s of game time from being taken to lying there again
    float spinSpeed = 90.0f;                     // degrees a second the shown graphic turns about y
    Ref<Entity> gfx;                             // what the player sees; hidden while taken
    Ref<Powerup> station;                        // the level's, found at the first tick when unset

    void ReturnPickup();

    void OnStart() override;
    void OnFrame() override;
    // Stay rather than enter: a player who waits on the spot holding another power-up gets this one
    // as soon as that one is used.
    void OnTriggerStay(Collider& other) override;

    [[nodiscard]] bool taken() const { return taken_; }

private:
    bool taken_ = false;
};

}  // namespace vl
