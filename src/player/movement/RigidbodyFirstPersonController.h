// The player root's controller: stick input to forces, the running speed multiplier, the grounded state,
// the derived motion values and the state flags every player part reads and writes.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "player/movement/MouseLook.h"
#include "player/movement/MovementSettings.h"

namespace vl {

class DetectObstruction;
class Rigidbody;

class RigidbodyFirstPersonController : public Component {
    VL_COMPONENT(RigidbodyFirstPersonController)
public:
    Ref<Entity> cam;  // first-person camera object; its transform is the pitch pivot
    MovementSettings movementSettings;
    MouseLook mouseLook;
    float speednormal = 1.0f;                 // overall scale of ground forces; scene
    float accelerationSpeed = 0.1f;           // speed multiplier climb rate per frame while moving; scene
    float AirmovementSpeed = 100.0f;          // airborne steering strength; scene
    float SlideSideSpeed = 100.0f;            // sideways steering strength while sliding; scene
    float rotateslowdown_Multiplier = 5.0f;   // how much turning eats the multiplier; default 5
    float inAirSlowDown_Multiplier = 5.0f;    // per-frame multiplier loss in the air / gain after a traversal; 5
    float speedmultiplier = 50.0f;            // running multiplier, 0..100 (130 with the stim); scene
    Ref<DetectObstruction> DetectGround;       // foot sensor: obstructed = feet on something
    Ref<DetectObstruction> DetectGroundSlide;  // lower foot sensor read by the slide and the roll
    bool rotatecamonly = false;
    bool CanPunch = false;
    bool UsingGun = false;
    bool OnMobile = false;

    // Derived motion values: velocity in the body's own frame (x right, y up, z forward).
    Vector3 relativeMovementUpdate;  // every frame
    Vector3 relativeMovement;        // sampled every 0.1 s
    Vector3 relativeTransform;       // world displacement over 0.05 s, refreshed every 0.1 s

    // State flags: one writer each, many readers.
    bool canrotate = true;
    bool CanMove = true;
    bool IsSliding = false;
    bool IsCrouch = false;
    bool IsWallrunning = false;
    bool IsRolling = false;
    bool IsParkour = false;
    bool IsVaulting = false;
    bool IsClimbing = false;
    bool IsLaddering = false;
    bool IsMonkeyBarring = false;
    bool IsZiplining = false;
    bool Afterparkour = false;
    bool AfterJump = false;
    bool afterwallrun = false;
    bool IsHit = false;
    bool IsAttack = false;
    bool IsAction = false;
    bool IsDodge = false;
    bool IsShield = false;
    bool IsStim = false;
    bool IsBlink = false;
    bool IsCrash = false;
    bool IsGrapple = false;  // a grapple's hook is out, from its hit until the yank

    [[nodiscard]] bool Grounded() const { return m_IsGrounded; }
    [[nodiscard]] Vector3 Velocity() const;
    [[nodiscard]] Rigidbody* body() const;
    // The drag the flags call for this frame; `jumpPressed` is the jump key's press this frame.
    [[nodiscard]] float ScheduledDrag(bool jumpPressed) const;

    void AfterJumpTrue();
    void AfterJumpFalse();
    void AfterWallrun();
    void StopAfterWallrun();
    void CamGoBack(float speed);
    void Repeat();
    void LastPos();
    void UpdatePos();
    void RotateView();
    void RotateOveride();
    void RotateOverideCamOnly();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnPhysicsStep() override;

private:
    [[nodiscard]] Transform* cameraTransform() const;
    void UpdateSpeedMultiplier(float x, float y);

    Ref<Rigidbody> m_RigidBody;
    bool m_IsGrounded = false;
    Vector3 lastpos;
    bool ishitonce = false;
    Vector3 push_;  // this frame's push in the world frame, before each step scales it by its length
};

}  // namespace vl
