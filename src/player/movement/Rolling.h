// Landing from a high fall turns into a roll; lighter landings shake the camera. While the arms play a roll
// or the heavy landing, this drives the body's velocity and publishes IsRolling.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Animator;
class CameraShaker;
class Rigidbody;
class RigidbodyFirstPersonController;
class SecondaryWeapons;

class Rolling : public Component {
    VL_COMPONENT(Rolling)
public:
    Ref<Animator> anim;  // arms controller: "Roll", "RollBackWards", "HardLand"; scene
    Ref<Animator> legs;  // legs controller: "RollLeg"; scene
    bool RollReal = false;  // a roll was triggered less than 0.7 s ago
    bool once = false;      // a heavy landing is being handled

    static constexpr float kRollSpeed = -15.0f;      // m/s vertical: faster falls roll
    static constexpr float kLandShakeSpeed = -5.0f;  // m/s vertical: faster landings shake

    void RollForSeconds(float time);
    void StopRoll();
    // Backward roll without its landing conditions; damage that knocks the player over calls it.
    void RollBackwards();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void Roll(const char* armsState);

    Ref<RigidbodyFirstPersonController> c_;
    Ref<Rigidbody> rb_;
    Ref<CameraShaker> shaker_;
    Ref<SecondaryWeapons> secondary_;  // null until the secondary weapons are on the player
    Vector3 airborneMotion_;  // relativeMovementUpdate of the previous frame
    bool feetDownBefore_ = false;
};

}  // namespace vl
