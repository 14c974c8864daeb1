// Body animation of the first-person rig (hands and legs) from the movement state, plus the jump button:
// the ground jump impulse and the mid-air sideways dash.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace vl {

class Animator;
class AudioSource;
class DetectObstruction;
class PlayerAttack;
class Rigidbody;
class RigidbodyFirstPersonController;
class Sliding;
class SpeedLines;

class Player : public Component {
    VL_COMPONENT(Player)
public:
    Ref<Animator> PlayerAnim;  // hands and upper body; scene
    Ref<Animator> legs;        // legs; scene
    std::vector<Ref<AudioSource>> _AudioSource;  // sources whose pitch follows the time scale; scene
    float SpeedDivide = 8.0f;           // forward speed to the legs' walk value; scene
    float SpeedDivideSideways = 4.0f;   // the same for mainly sideways motion; scene
    float DodgeSpeed = 30.0f;           // dash speed, m/s; default 30
    bool CanDodge = true;               // the mid-air dash is available; scene
    bool RearmDodgeOnLanding = true;    // a used dash comes back when the player lands again
    float speedpercent = 0.0f;          // body speed as a fraction of the forward speed setting

    // Name of the sensor object below the player that gates the dash (shared with the vitals' parachute).
    static constexpr const char* kParachuteSensorName = "parachuteObs";

    void StopDodge();

    void OnStart() override;
    void OnFrame() override;

    [[nodiscard]] float DodgeTimerValue() const { return DodgeTimer; }
    [[nodiscard]] float walkValue() const { return speed; }

private:
    void HandleJumpButton();

    Ref<RigidbodyFirstPersonController> c_;
    Ref<Sliding> slide_;
    Ref<Rigidbody> rb_;
    Ref<DetectObstruction> parachuteObs_;
    Ref<SpeedLines> speedLines_;
    Ref<PlayerAttack> attack_;  // null until the ability wheel is on the player
    float speed = 0.0f;
    float DodgeTimer = 0.0f;
    float Fwdspeed = 8.0f;
    bool dodgeUsed_ = false;
};

}  // namespace vl
