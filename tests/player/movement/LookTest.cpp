/*
 * Feeds scripted mouse axes to a spawned player and checks the resulting look: yaw is read from
 * the body, pitch from the camera's local rotation. Spawning loads the sensitivity from the store,
 * which the fixture empties, so a test that wants to turn sets the sensitivity after spawning. An
 * axis keeps its value from frame to frame until it is fed again.
 */
#include "MovementFixture.h"
#include "platform/core/Time.h"
#include "player/combat/NewPlayer.h"

namespace vl::testing {
namespace {

// DeltaAngle folds the 0 to 360 Euler angle into -180 to 180, so 10 degrees to the left reads -10
// instead of 350.
float Yaw(const Transform& t) { return Mathf::DeltaAngle(0.0f, t.eulerAngles().y); }
float Pitch(const Transform& t) { return Mathf::DeltaAngle(0.0f, t.localEulerAngles().x); }

TEST_F(MovementTest, LookTurnsByTheSensitivity) {
    Floor();
    for (float sensitivity : {2.0f, 5.0f}) {
        SCOPED_TRACE(sensitivity);
        SpawnPlayer();
        Run(5);
        c->mouseLook.XSensitivity = sensitivity;
        c->mouseLook.YSensitivity = sensitivity;
        Axis("Mouse X", 1.0f);
        Axis("Mouse Y", 1.0f);
        // Three frames at axis 1 turn by 6 degrees at sensitivity 2 and by 15 at 5.
        Run(3);
        Axis("Mouse X", 0.0f);
        Axis("Mouse Y", 0.0f);
        Run(1);
        EXPECT_NEAR(Yaw(player->transform()), 3.0f * sensitivity, 0.01f);
        // Positive "Mouse Y" looks up: negative pitch.
        EXPECT_NEAR(Pitch(c->cam->transform()), -3.0f * sensitivity, 0.01f);
        DestroyNow(*player);
    }
}

TEST_F(MovementTest, SensitivityComesFromTheStoreAndAbsentMeansNoTurnAndNoTurningCost) {
    Floor();
    Prefs::SetFloat("SensX", 3.5f);
    Prefs::SetFloat("SensY", 1.5f);
    SpawnPlayer();
    EXPECT_FLOAT_EQ(c->mouseLook.XSensitivity, 3.5f);
    EXPECT_FLOAT_EQ(c->mouseLook.YSensitivity, 1.5f);
    DestroyNow(*player);

    Prefs::DeleteAll();
    SpawnPlayer();
    Run(5);
    EXPECT_FLOAT_EQ(c->mouseLook.XSensitivity, 0.0f);
    c->speedmultiplier = 80.0f;
    body().SetVelocity({0.0f, 0.0f, 3.0f});  // moving, so standing still costs nothing either
    Axis("Mouse X", 1.0f);
    Run(1);
    EXPECT_FLOAT_EQ(c->speedmultiplier, 80.0f);
    EXPECT_NEAR(Yaw(player->transform()), 0.0f, 0.001f);
}

TEST_F(MovementTest, PitchStaysWithinTheLimits) {
    Floor();
    SpawnPlayer();
    Run(5);
    c->mouseLook.YSensitivity = 20.0f;
    Axis("Mouse Y", -1.0f);
    // 20 frames at 20 degrees ask for 400, far past the limit.
    Run(20);
    EXPECT_NEAR(Pitch(c->cam->transform()), 90.0f, 0.1f);
    Axis("Mouse Y", 1.0f);
    Run(20);
    EXPECT_NEAR(Pitch(c->cam->transform()), -90.0f, 0.1f);
}

TEST_F(MovementTest, RecoilOnTheTargetsIsAppliedAndEasesBack) {
    Floor();
    SpawnPlayer();
    Run(5);
    // These are quaternion components, not degrees: near identity 0.05 is a turn of about 5.7
    // degrees and 0.02 about 2.3, just past the bounds below.
    c->mouseLook.m_CameraTargetRot.x -= 0.05f;
    c->mouseLook.m_CharTargetRot.y += 0.02f;
    Run(1);
    EXPECT_LT(Pitch(c->cam->transform()), -5.0f);
    EXPECT_GT(Yaw(player->transform()), 2.0f);
    // Easing back at speed 5 levels the camera in 0.2 s of consecutive frames.
    c->canrotate = false;
    for (int i = 0; i < 12; ++i) {
        c->CamGoBack(5.0f);
        Run(1);
    }
    EXPECT_NEAR(Pitch(c->cam->transform()), 0.0f, 0.5f);
}

TEST_F(MovementTest, PausedGameAppliesNoLook) {
    Floor();
    SpawnPlayer();
    Run(5);
    c->mouseLook.XSensitivity = 3.0f;
    // The slow-motion meter sets the time scale every frame; this test freezes time on its own.
    player->Get<NewPlayer>()->SetEnabled(false);
    Time::SetScale(0.0f);
    Axis("Mouse X", 1.0f);
    Run(5);
    Time::SetScale(1.0f);
    EXPECT_NEAR(Yaw(player->transform()), 0.0f, 0.001f);
}

TEST_F(MovementTest, TurningOnTheGroundTurnsMomentumButNotInTheAir) {
    Floor();
    SpawnPlayer();
    Run(10);
    // One frame at 90 is a quarter turn, so momentum along z should end up mostly along x.
    c->mouseLook.XSensitivity = 90.0f;
    body().SetVelocity({0.0f, 0.0f, 5.0f});
    Axis("Mouse X", 1.0f);
    Run(1);
    // Without this the frames in the air would keep turning the body.
    Axis("Mouse X", 0.0f);
    EXPECT_GT(body().velocity().x, 3.0f);

    player->transform().SetPosition({0.0f, 30.0f, 0.0f});
    Run(2);
    body().SetVelocity({0.0f, 0.0f, 5.0f});
    Axis("Mouse X", 1.0f);
    Run(1);
    EXPECT_NEAR(body().velocity().x, 0.0f, 0.2f);
}

}  // namespace
}  // namespace vl::testing
