// Crouching and sliding on the legs object: capsule height, halved speed factors, the slide push and jump,
// and the legs model's offset and heading.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class Animator;
class CameraShaker;
class CapsuleCollider;
class DetectObstruction;
class Rigidbody;
class RigidbodyFirstPersonController;
class TopRotate;
class Wallrun;

class Sliding : public Component {
    VL_COMPONENT(Sliding)
public:
    Ref<DetectObstruction> stopslide;    // obstacle ahead ends a slide; scene
    Ref<DetectObstruction> slopedetect;  // slope: keeps the legs model up; scene
    Ref<DetectObstruction> TopDetect;    // something above the head keeps the player crouched; scene
    Ref<Animator> camAnims;              // receives "IsCrouch"; scene
    Ref<Animator> anim;                  // arms controller, receives "Slide"; scene
    float crouchHeight = 1.0f;           // capsule height while crouched, m; scene
    float AirCrouchUpForce = 0.0f;       // upward force per second while crouching in the air, N/s; scene
    Ref<Entity> parentOBJ;               // object whose local height follows the crouch state; scene
    Vector3 newpos{0.0f, -1.4f, -0.9f};  // legs model offset at full slide (set on the first tick)

    // Read by the traversal and the body animation.
    bool isslide = false;
    bool isCrouch = false;
    bool covered = false;

    static constexpr float kStandingHeight = 2.0f;  // capsule height standing, m

    void OnStart() override;
    void OnFrame() override;

    // Clamps the yaw of q to +-80 degrees (the name is historical).
    [[nodiscard]] static Quaternion ClampRotationAroundXAxis(Quaternion q);

private:
    void SetCrouch(bool value);
    void SetCapsuleHeight(float height);

    Ref<RigidbodyFirstPersonController> c_;
    Ref<CameraShaker> shaker_;
    Ref<Wallrun> wallrun_;
    Ref<CapsuleCollider> capsule_;
    Ref<Rigidbody> rb_;
    Ref<Animator> legs;
    Ref<TopRotate> top_;
    bool once = true;
    bool once_crouch = false;
    bool CrouchInput = false;
    float slideJumptimer = 0.0f;
    float currentfwdspeed = 0.0f;
    float currentstrafespeed = 0.0f;
    float currentbckspeed = 0.0f;
    float t = 1.0f;
    float t2 = 0.0f;
    float tpos = 0.0f;
    Vector3 defaultpos;
};

}  // namespace vl
