// Wall running: while airborne and pushing forward along a wall the player runs along it at a fixed speed;
// Space launches a wall jump. Also the one place that sets the player's mass.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace vl {

class Animator;
class CameraShaker;
class DetectObstruction;
class PlayerAttack;
class Rigidbody;
class RigidbodyFirstPersonController;

class Wallrun : public Component {
    VL_COMPONENT(Wallrun)
public:
    Ref<Animator> Player;  // arms/body controller receiving "IsWallL"/"IsWallR"; scene
    Ref<Entity> cam;       // first-person camera; its forward aims the wall jump; scene
    float Walljumpupforce = 50.0f;       // upward speed of a wall jump, m/s; default 50
    float walljumpforwardforce = 10.0f;  // speed along the view of a wall jump, m/s; default 10
    Ref<DetectObstruction> LeftObs;  // wall contact: start condition
    Ref<DetectObstruction> RightObs;
    Ref<DetectObstruction> LeftObsPre;  // wall near: pull towards it while airborne
    Ref<DetectObstruction> RightObsPre;
    Ref<DetectObstruction> LeftObsStop;  // wall still beside the player
    Ref<DetectObstruction> RightObsStop;
    Ref<DetectObstruction> WallrunFinish;

    // Read by the free-look modes and the slide.
    bool isWallL = false;
    bool isWallR = false;
    bool canWallrun = false;
    float magnitude = 0.0f;  // run speed fixed at the start: entry speed clamped to 10..15

    static constexpr float kNormalMass = 10.0f;   // kg
    static constexpr float kWallrunMass = 3.0f;   // kg

    void BoostUpLow();
    void BoostUpHigh();
    void Canwallrun();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void SetSideBools(bool left, bool right);
    void SetSideBool(const char* name, bool value);
    void EndRun();

    Ref<RigidbodyFirstPersonController> c_;
    Ref<CameraShaker> shaker_;
    Ref<Rigidbody> rb_;
    Ref<Animator> wallrunanim;
    Ref<PlayerAttack> attack_;  // null until the melee part is on the player
    bool delay = false;
    bool checkit = false;
    Vector3 initiadir;
    Vector3 startwallrunpos;
    Vector3 newdirection;
    Vector3 dir;
    float t = 0.0f;
    float t2 = 3.0f;
};

}  // namespace vl
