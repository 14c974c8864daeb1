// Traversal component on the arms object: applies the drag schedule, mirrors its traversal state into the
// controller's flags and chooses the free-look mode each frame. The traversal moves themselves come later.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class RigidbodyFirstPersonController;
class SimpleMouseRotator;
class Sliding;
class Wallrun;
class Rigidbody;
class Animator;
class BezierSpline;
class DetectObstruction;
class CameraShaker;
class TopRotate;

class ParkourPlayer : public Component {
    VL_COMPONENT(ParkourPlayer)
public:
    Ref<SimpleMouseRotator> SecondaryCam;  // the secondary free-look view; scene
    Ref<Entity> legsrenderer;              // legs model, hidden on ladders; scene

    // Traversal state, mirrored into the controller at the start of each tick.
    bool isparkour = false;
    bool Vaulting = false;
    bool Climbing = false;
    bool Laddering = false;
    bool MonkeyBarring = false;
    bool Zipline = false;
    bool Afterparkour = false;
    bool roll = false;

    // Traversal moves (vault, climb, ladder, jump pad, bars, zipline riding): ParkourPlayerMoves.cpp.
    float travelTimevault = 1.0f;    // s along VaultSpline; default 1
    float travelTimevault2 = 1.0f;   // s along VaultSpline2; default 1
    float travelTimevault3 = 1.0f;   // s along VaultSpline3; default 1
    float travelTimeclimb = 1.0f;    // s along ClimbSpline; default 1
    float travelTimeJumpPad = 1.0f;  // s along JumppadSpline; default 1
    float traveltimeBar = 0.3f;      // s along a side bar; default 0.3
    float ZiplineSpeed = 30.0f;      // m/s along a zipline; default 30
    float JumpPadUpMultiplier = 12.0f;     // m/s up of Boost and BoostZipline; scene
    float JumpPadSpeedMultiplier = 8.0f;   // m/s forward of Boost (BoostZipline: / 1.5); scene
    float LadderClimbSpeed = 7.5f;   // m/s up or down a ladder with the stick pushed; default 7.5 (22 m in 3 s)
    float LadderClimbAcceleration = 30.0f;  // m/s² from a standstill on the rungs to full speed; default 30
    bool canvault = true;
    bool canclimb = true;
    Ref<Animator> leganim;  // legs controller; scene
    Ref<BezierSpline> VaultSpline, VaultSpline2, VaultSpline3, ClimbSpline, JumppadSpline;  // player children
    Vector3 VaultSplineDefaultLoc, Vault2SplineDefaultLoc, Vault3SplineDefaultLoc, ClimbSplineDefaultLoc,
        JumpPadSplineDefaultLoc;
    Ref<DetectObstruction> Mid, Checkmid, Mid2, Checkmid2, Mid3, Checkmid3, Top, TopAfter, TopLadder,
        LadderDetect, JumpPad, DetectBar, MonkeyBarDetect, ForwardDetect;
    bool CanVault = false, CanVault2 = false, CanVault3 = false, CanClimb = false, CanJumpPad = false,
         CanLadder = false;
    bool CancelParkour = false;
    Ref<BezierSpline> currentspline;
    Vector3 splinedefaultlocation;
    float currenttraveltime = 1.0f;  // s for progress 0 -> 1
    float progress = 0.0f;
    float speed = 0.0f;  // m/s at the start of a vault or bar
    bool SplineIsPlayerParent = false;
    bool RotateWithSpline = false;
    bool TravelbySpeed = false;
    bool Cameradoesnotgoback = false;
    Ref<Entity> LadderLocRot;
    float LadderStartYLocation = 0.0f;
    float CanLadderTimer = 0.0f;
    float t = 0.0f;
    Ref<Entity> parenttransform;
    bool IsFast = false, IsAfterBar = false, isleftbar = false, isrightbar = false, CanLeftBar = false,
         CanRightBar = false;
    float ypos_sidebar = 0.0f;
    bool MonkeyBarDetectCheckit = false, MonkeyBarDetected = false, CanMonkeyBar = false;
    Ref<Entity> MonkeyBarLocRot;
    float MonkeybarJumpTimer = 0.0f;
    float ZiplineDistance = 0.0f;
    bool IsZiplineOpposite = false;

    void Boost();
    void BoostZipline();
    void AfterBar();
    void BoostMonkeyBar();
    void MonkeyBarTimer();
    void CannotBar();

    void OnStart() override;
    void OnFrame() override;

    // Hands control of the view back after a free-look phase, unless a traversal is under way.
    void canrotate();
    void InvokeNextFrame(const std::string& op);

private:
    void ApplyFreeLookModes();
    void HandBack();
    void InitMoves();    // first tick: partners and the splines' rest positions
    void StartMoves();   // side-bar, ladder and monkey-bar detection, start requests, starts
    void RunMoves();     // spline travel, ladder exits, monkey-bar hold, zipline, end of move
    void LadderHold();   // body-rig hold and ladder position while on a ladder
    void BeginSplineMove(BezierSpline* spline, float travelTime, const Vector3& defaultLocation);
    void TravelSpline();
    void EndMove();
    Ref<Animator> arms_;
    Ref<CameraShaker> shaker_;

    Ref<RigidbodyFirstPersonController> c_;
    Ref<Rigidbody> rb_;
    Ref<Wallrun> wallrun_;
    Ref<Sliding> sliding_;
    Ref<TopRotate> top_;
    bool once = false;  // a free-look phase is active
    float ladderClimbRate_ = 0.0f;  // m/s the hold height moves on a ladder, up positive
};

}  // namespace vl
