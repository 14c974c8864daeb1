// The drawn view's feel and the comfort settings that scale it: a wall run, a run on the floor and a
// camera shake on the real player, each at full comfort settings and with the effect switched off.
#include "MovementFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "player/movement/CameraFeel.h"
#include "player/movement/ComfortSettings.h"

namespace vl::testing {
namespace {

// Checks that comfort settings change the view the player sees while the game camera, its parent,
// keeps clear of tilt and head bob. Each camera test loops over settings: it stores a percentage,
// spawns a fresh player, moves it with set velocities and compares the drawn view with the upright
// or resting pose. The player is destroyed at the end of a round and one frame is run, so no state
// carries over to the next setting. The last test needs no scene and checks how the stored values
// are clamped.
class CameraFeelTest : public MovementTest {
protected:
    static void StoreAll(int percent) {
        for (const char* key : {ComfortSettings::kShakeKey, ComfortSettings::kTiltKey, ComfortSettings::kFovKickKey,
                                ComfortSettings::kHeadBobKey})
            ComfortSettings::StorePercent(key, percent);
    }
    // The path follows the player template's entity names, so renaming one of them breaks the
    // helpers below, which all start from here.
    Transform& view() const { return player->transform().Find("LookRotator/CameraShake/MainCamera/View")->entity().transform(); }
    Transform& gameCamera() const { return *view().parent(); }
    CameraFeel& feel() const { return *view().entity().Get<CameraFeel>(); }
    float drawnFov() const { return view().entity().Get<Camera>()->fieldOfView; }
    // Running forward on the floor at about `speed`, frame after frame.
    void RunAt(float speed, int frames) {
        Axis("Vertical", 1.0f);
        for (int i = 0; i < frames; ++i) {
            // The velocity is set again before each frame, so friction and the movement code
            // cannot pull the speed away from the wanted value.
            body().SetVelocity(c->transform().forward() * speed);
            Run(1);
        }
    }
};

TEST_F(CameraFeelTest, AWallRunLeansTheDrawnViewTowardTheWallOnlyWithTilt) {
    for (const int tilt : {100, 0}) {
        SCOPED_TRACE(::testing::Message() << "tilt " << tilt);
        ComfortSettings::StorePercent(ComfortSettings::kTiltKey, tilt);
        // The wall's near face is at -1.2 + 0.5 = -0.7, close beside the player, and the floor's
        // top lies at -20, far enough down that the player stays in the air for the whole run.
        Entity& wall = Box("WallL", {-1.2f, 3.0f, 15.0f}, {1.0f, 8.0f, 30.0f});
        Entity& deep = Box("Deep", {0.0f, -20.5f, 15.0f}, {20.0f, 1.0f, 60.0f}, "Untagged");
        SpawnPlayer({0.0f, 2.0f, 2.0f});
        Axis("Vertical", 1.0f);
        body().SetVelocity({0.0f, 1.0f, 12.0f});
        Run(1);
        body().SetVelocity({0.0f, 1.0f, 12.0f});
        Run(20);
        ASSERT_TRUE(c->IsWallrunning);
        // The drawn up leans toward the wall on the left; the game camera stays upright.
        const float lean = Vector3::Dot(view().up(), -c->transform().right());
        // With the player's right vector level, this dot product is the sine of the lean, so the
        // check asks for more than 8 degrees to the left.
        if (tilt > 0) EXPECT_GT(lean, std::sin(8.0f * Mathf::Deg2Rad));
        else EXPECT_NEAR(lean, 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(gameCamera().up(), c->transform().right()), 0.0f, 1e-4f);
        DestroyNow(*player);
        DestroyNow(wall);
        DestroyNow(deep);
        Run(1);
    }
}

TEST_F(CameraFeelTest, SpeedWidensTheFieldOfViewFromTheStoredBase) {
    struct Case {
        int kick;
        int baseFov;
        float lowest, highest;  // the drawn field of view after a fast run
    };
    // The kick adds 7 to 12 degrees at this speed, so 75 gives 82 to 87. A base of 300 is cut to
    // 110 and then widened to 117 to 122: the limit holds for the stored base and not for the
    // drawn result.
    const Case cases[] = {{100, 75, 82.0f, 87.0f}, {0, 75, 74.99f, 75.01f}, {100, 300, 117.0f, 122.0f},
                          {0, 40, 59.99f, 60.01f}};
    Floor();
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "kick " << k.kick << " base " << k.baseFov);
        ComfortSettings::StorePercent(ComfortSettings::kFovKickKey, k.kick);
        ComfortSettings::StoreBaseFov(k.baseFov);  // kept within 60..110
        SpawnPlayer();
        Run(1);
        EXPECT_NEAR(drawnFov(), std::clamp(static_cast<float>(k.baseFov), 60.0f, 110.0f), 0.5f);
        // A second and a half at speed gives the field of view time to widen before it is
        // measured.
        RunAt(15.0f, 90);
        EXPECT_GE(drawnFov(), k.lowest);
        EXPECT_LE(drawnFov(), k.highest);
        DestroyNow(*player);
        Run(1);
    }
}

TEST_F(CameraFeelTest, RunningBobsTheDrawnViewOnlyWithHeadBob) {
    Floor();
    for (const int bob : {100, 0}) {
        SCOPED_TRACE(::testing::Message() << "bob " << bob);
        ComfortSettings::StorePercent(ComfortSettings::kHeadBobKey, bob);
        SpawnPlayer();
        Run(5);
        // The limits start the wrong way round so that the first sample replaces both, as long as
        // the offset lies between -1 and 1.
        float low = 1.0f;
        float high = -1.0f;
        for (int i = 0; i < 60; ++i) {
            RunAt(8.0f, 1);
            low = std::min(low, view().localPosition().y);
            high = std::max(high, view().localPosition().y);
        }
        if (bob > 0) EXPECT_GT(high - low, 0.06f);
        else EXPECT_FLOAT_EQ(high - low, 0.0f);
        // The bob stays out of the game camera, so whatever hangs on it is not moved up and down
        // by a comfort effect.
        EXPECT_FLOAT_EQ(gameCamera().localPosition().y, 0.0f);
        DestroyNow(*player);
        Run(1);
    }
}

TEST_F(CameraFeelTest, ShakeSettingScalesTheShakeTheDrawnViewShows) {
    Floor();
    for (const int shake : {100, 50, 0}) {
        SCOPED_TRACE(::testing::Message() << "shake " << shake);
        // Everything is switched off first and the shake stored afterwards; in the other order it
        // would be zeroed too. With the other effects at 0, an offset of the view can come from
        // the shake alone.
        StoreAll(0);
        ComfortSettings::StorePercent(ComfortSettings::kShakeKey, shake);
        SpawnPlayer();
        Run(5);
        CameraShaker& shaker = *player->GetInChildren<CameraShaker>(true);
        shaker.ShakeOnce(4.0f, 3.0f, 0.0f, 1.0f);
        Run(3);
        // The pivot (a game field) shakes fully; the drawn view shows the chosen share of its offset.
        const Vector3 rest = shaker.transform().parent()->TransformPoint(shaker.restPosition);
        const float full = (shaker.transform().position() - rest).magnitude();
        // Without a real shake the scaled comparison would hold for any setting, so a still pivot
        // ends the test here.
        ASSERT_GT(full, 0.01f);
        // At 50 percent a pivot offset of 0.2 must show as 0.1, give or take 0.004.
        EXPECT_NEAR((view().position() - rest).magnitude(), full * static_cast<float>(shake) / 100.0f, full * 0.02f);
        // The setting must not touch the game camera: it follows the pivot's full shake even at 0.
        EXPECT_EQ(gameCamera().position(), shaker.transform().position());
        DestroyNow(*player);
        Run(1);
    }
}

TEST_F(CameraFeelTest, ARollTumblesTheDrawnViewOnceRoundTheWayThePlayerMovedOnlyWithTilt) {
    struct Case {
        int tilt;
        float forward;       // m/s at touchdown
        float deepest;       // the tumble passes at least this far, degrees (signed)
    };
    const Case cases[] = {{100, 3.0f, 300.0f}, {100, -3.0f, -300.0f}, {0, 3.0f, 0.0f}};
    Floor();
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "tilt " << k.tilt << " forward " << k.forward);
        ComfortSettings::StorePercent(ComfortSettings::kTiltKey, k.tilt);
        SpawnPlayer({0.0f, 2.0f, 0.0f});
        Run(2);
        // The hard fall makes the player roll on landing, and the sign of the forward speed
        // decides which way the view turns.
        body().SetVelocity({0.0f, -20.0f, k.forward});
        float most = 0.0f;
        for (int i = 0; i < 70; ++i) {
            Run(1);
            // The sample with the largest size is kept together with its sign, so a backward
            // tumble is recorded as a negative angle.
            if (std::abs(feel().tumble()) > std::abs(most)) most = feel().tumble();
        }
        // Passing 300 degrees is enough: samples come once a frame, so the last one before the
        // turn ends may fall short of 360.
        if (k.deepest > 0.0f) EXPECT_GE(most, k.deepest);
        else if (k.deepest < 0.0f) EXPECT_LE(most, k.deepest);
        else EXPECT_FLOAT_EQ(most, 0.0f);
        // The turn is over once the roll is: the view is upright again.
        EXPECT_FLOAT_EQ(feel().tumble(), 0.0f);
        EXPECT_LT(Quaternion::Angle(view().localRotation(), Quaternion::identity()), 0.5f);
        DestroyNow(*player);
        Run(1);
    }
}

TEST(ComfortSettings, StoredValuesAreClampedAndAbsentOnesGiveTheFullFeel) {
    Prefs::Open(::testing::TempDir() + "vl-comfort-prefs.db");
    // The database file in the temporary folder may survive an earlier run, and the defaults below
    // are given only for absent keys.
    Prefs::DeleteAll();
    EXPECT_FLOAT_EQ(ComfortSettings::Load().shake, 1.0f);
    EXPECT_FLOAT_EQ(ComfortSettings::Load().baseFov, 75.0f);
    ComfortSettings::StorePercent(ComfortSettings::kTiltKey, 250);
    ComfortSettings::StorePercent(ComfortSettings::kHeadBobKey, -5);
    // These two are written past the store functions, so they show that Load does its own scaling
    // and clamping: 40 becomes 0.4 and 2000 becomes 110.
    Prefs::SetInt(ComfortSettings::kFovKickKey, 40);
    Prefs::SetInt(ComfortSettings::kBaseFovKey, 2000);  // written by something else: read back in range
    const ComfortSettings s = ComfortSettings::Load();
    // The raw value is already 100, so StorePercent clamps on writing and 250 never reaches the
    // database.
    EXPECT_EQ(Prefs::GetInt(ComfortSettings::kTiltKey), 100);
    EXPECT_FLOAT_EQ(s.tilt, 1.0f);
    EXPECT_FLOAT_EQ(s.headBob, 0.0f);
    EXPECT_FLOAT_EQ(s.fovKick, 0.4f);
    EXPECT_FLOAT_EQ(s.baseFov, 110.0f);
    Prefs::Close();
}

}  // namespace
}  // namespace vl::testing
