// The player's damage multiplier: a style bonus that grows while the player is airborne, fast, in a
// parkour move, wall-running or under the time-stop flag. Every gun hit scales its damage by it.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class RigidbodyFirstPersonController;

class Timemanager : public Component {
    VL_COMPONENT(Timemanager)
public:
    ~Timemanager() override;

    static constexpr float kBonus = 0.2f;          // per movement bonus
    static constexpr float kTimeStopBonus = 2.0f;  // while the time-stop flag is raised
    static constexpr float kFastSpeed = 5.0f;      // m/s forward: faster counts as fast

    float Damage_Multiplier = 1.0f;  // current multiplier; 1 standing still on the ground
    bool TimeIsStopped = false;      // raised by the crash ability
    Ref<RigidbodyFirstPersonController> fpscontroller;  // of the object tagged "Player"
    bool Jumpingmultiply = false;
    bool Fastspeedmultiply = false;
    bool Parkourmultiply = false;
    bool Wallrunmultiply = false;
    bool Timestopmultiply = false;

    // The scene's one Timemanager, searched for again only while none is known; null when absent.
    [[nodiscard]] static Timemanager* instance();

    void StopTime() { TimeIsStopped = true; }
    void ContinueTime() { TimeIsStopped = false; }

    void OnCreate() override;
    void OnFrame() override;

private:
    // Adds or removes one bonus on its start or end condition; each is counted at most once.
    void Latch(bool& counted, bool start, bool end, float amount);
};

}  // namespace vl
