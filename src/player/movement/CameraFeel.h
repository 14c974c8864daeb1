// The drawn view of the first-person camera: it follows the game camera and adds the body's feel on
// top (a tilt toward the wall during a wall run, a tumble through a roll, a field-of-view kick with
// speed, a head bob while running) and shows as much of the camera shake as the comfort settings
// allow. It sits on its own object below the game camera and moves only that object, so movement,
// aiming and every traced game field are the same whatever the settings.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "player/movement/ComfortSettings.h"

namespace vl {

class Camera;
class CameraShaker;
class RigidbodyFirstPersonController;
class Rolling;
class Wallrun;

class CameraFeel : public Component {
    VL_COMPONENT(CameraFeel)
public:
    float WallTilt = 12.0f;        // degrees of roll toward the wall at full tilt; default 12
    float TiltRate = 8.0f;         // 1/s easing of the tilt; default 8
    float RollTumbleSeconds = 0.7f;  // s a full forward turn of the view takes through a roll; default 0.7
    float FovKick = 12.0f;         // degrees added at full speed; default 12
    float FovKickFromSpeed = 6.0f;   // m/s where the kick starts; default 6
    float FovKickFullSpeed = 16.0f;  // m/s where it is full; default 16
    float FovRate = 4.0f;          // 1/s easing of the field of view; default 4
    float BobHeight = 0.045f;      // m up and down per step at a full run; default 0.045
    float BobStepsPerMetre = 0.55f;  // steps per metre run; default 0.55
    float BobFullSpeed = 8.0f;     // m/s of the full bob; default 8
    ComfortSettings comfort;       // read from the preferences on the first tick

    // What is drawn this frame, for tests and the inspector.
    [[nodiscard]] float roll() const { return roll_; }
    [[nodiscard]] float tumble() const { return tumble_; }
    [[nodiscard]] float bob() const { return bob_; }
    [[nodiscard]] float fieldOfView() const { return fov_; }

    void OnStart() override;
    void OnAfterFrame() override;

private:
    void UpdateFeel(float dt);
    void Place();

    Ref<RigidbodyFirstPersonController> c_;
    Ref<Wallrun> wallrun_;
    Ref<Rolling> rolling_;
    Ref<CameraShaker> shaker_;
    Ref<Camera> camera_;
    float roll_ = 0.0f;     // degrees about the view's forward axis
    float tumble_ = 0.0f;   // degrees about its right axis
    float tumbleTime_ = -1.0f;  // s into the current roll, negative when none
    float tumbleSign_ = 0.0f;  // +1 forward, -1 backward, 0 until the roll shows its way
    float bobPhase_ = 0.0f;  // radians
    float bob_ = 0.0f;       // m
    float fov_ = 0.0f;       // degrees, as drawn (written to the camera)
    float kick_ = 0.0f;      // degrees the speed adds now
    float kickShown_ = 0.0f;  // degrees of kick inside fov_
};

}  // namespace vl
