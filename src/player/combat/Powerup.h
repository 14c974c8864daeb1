// A level's power-up: one of slow time or a forward dash is offered at a time, used with the fire key,
// and a new one is offered 20 s after each use with a blue flash. Slow time holds the world at a
// hundredth of its speed for a few real seconds: the slow-motion meter sets the time scale back every
// frame, so the hold is renewed after all frame ticks until it runs out. A level whose power-ups lie
// about as pickups sets `fromPickups`: nothing is offered until the player walks into one.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Animator;
class MeshRenderer;
class ParkourPlayer;
class Rigidbody;

class Powerup : public Component {
    VL_COMPONENT(Powerup)
public:
    ~Powerup() override;

    static constexpr float kSlowTimeScale = 0.01f;
    static constexpr float kSlowTimeDuration = 3.0f;  // real seconds the world stays slowed
    static constexpr float kDashSpeed = 50.0f;     // m/s along the player's forward
    static constexpr float kDashTime = 1.0f;       // s the dash volume stays on
    static constexpr float kRechargeTime = 20.0f;  // s from a use to the next offer
    static constexpr const char* kFlashState = "Flash";  // the blue flash's state, restarted with each offer

    enum class Kind { SlowTime, Dash };

    // Offers only what pickups hand over (`Offer`): none at the first tick and none after a use, so
    // the fire key fires only the gun until one is picked up. Default false: one at random, always.
    bool fromPickups = false;

    Ref<Rigidbody> player;       // of the object tagged "Player"
    Ref<Entity> Timepowerup;     // tagged "Slowmo"
    Ref<Entity> DashPowerUp;     // tagged "Dash"
    Ref<Entity> Dashcollider;    // tagged "DashCollider", found below the player while inactive
    Ref<Entity> powerups;        // tagged "Powerups"
    Ref<Entity> Bluescreen;      // tagged "BlueScreen"
    Ref<Animator> armsanim;      // of the object tagged "PlayerArms"
    Ref<MeshRenderer> arms;      // of the object tagged "ArmsMesh"
    Ref<ParkourPlayer> parkourplayer;  // among the parents of `arms`

    void StopDash();
    void RandomPowerup();

    // A pickup's hand-over: offers `kind` with the blue flash, unless one is already offered. Returns
    // whether it was taken.
    bool Offer(Kind kind);
    // A power-up waits for the fire key.
    [[nodiscard]] bool offering() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    // Real seconds of slow time still to come; 0 when none is running.
    [[nodiscard]] float slowTimeLeft() const { return slowTimeLeft_; }

private:
    // Looks up whatever is still missing: the level's pieces and the player may be built in any order.
    void Bind();
    void OfferAtRandom();
    void Flash();
    void StartSlowTime();

    float slowTimeLeft_ = 0.0f;
};

}  // namespace vl
