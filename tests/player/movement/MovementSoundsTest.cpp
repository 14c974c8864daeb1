/*
 * Drives the player through a jump, a dash, a wall run and a slide and checks which audio sources
 * are playing at each stage. The controller's state flags are asserted beside the sounds, so a
 * silent source is told apart from a move that did not happen.
 */
#include "MovementFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "player/movement/MovementSounds.h"

namespace vl::testing {
namespace {

class MovementSoundsTest : public MovementTest {
protected:
    MovementSounds& sounds() const { return *player->GetInChildren<MovementSounds>(true); }
    static bool Playing(const Ref<AudioSource>& s) { return s && s->isPlaying(); }
};

TEST_F(MovementSoundsTest, EveryMovementSoundIsSynthesizedAndTheDashIsNamed) {
    Floor();
    SpawnPlayer();
    const MovementSounds& s = sounds();
    // Holds pointers to the Refs, so the sounds' own members are examined.
    for (const Ref<AudioSource>* source : {&s.jumpSound, &s.dashSound, &s.wallrunSound, &s.slideSound}) {
        ASSERT_TRUE(*source);
        ASSERT_NE((*source)->clip(), nullptr);
        EXPECT_GT((*source)->clip()->length(), 0.05f);
    }
    EXPECT_EQ(s.dashSound->clip()->name(), "Dash");
}

TEST_F(MovementSoundsTest, JumpAndARealDashPlayOnceASpentDashIsSilent) {
    Floor();
    SpawnPlayer();
    Run(10);
    EXPECT_FALSE(Playing(sounds().jumpSound));
    Tap(kJump);
    Run(1);
    EXPECT_TRUE(Playing(sounds().jumpSound));
    EXPECT_FALSE(Playing(sounds().dashSound));

    for (const float stick : {1.0f, 0.0f}) {
        SCOPED_TRACE(stick);
        DestroyNow(*player);
        // Starting 2.5 m up makes the tap an air dodge instead of a ground jump. With the stick at
        // 0 the dodge flag is still set, but no dash sounds.
        SpawnPlayer({0.0f, 2.5f, 0.0f});
        Run(2);
        Axis("Horizontal", stick);
        Tap(kJump);
        Run(1);
        ASSERT_TRUE(c->IsDodge);
        EXPECT_EQ(Playing(sounds().dashSound), stick != 0.0f);
        EXPECT_FALSE(Playing(sounds().jumpSound));
    }
}

TEST_F(MovementSoundsTest, WallRunAndSlideLoopsLastAsLongAsTheMove) {
    // The wall's near face is at x = -0.7 and the floor's top at y = -20, so the player stays
    // airborne beside the wall.
    Box("WallL", {-1.2f, 3.0f, 15.0f}, {1.0f, 8.0f, 30.0f});
    Box("Deep", {0.0f, -20.5f, 15.0f}, {20.0f, 1.0f, 60.0f}, "Untagged");
    SpawnPlayer({0.0f, 2.0f, 2.0f});
    Axis("Vertical", 1.0f);
    body().SetVelocity({0.0f, 1.0f, 12.0f});
    Run(4);
    ASSERT_TRUE(c->IsWallrunning);
    Run(60);  // longer than one cycle of the loop
    EXPECT_TRUE(Playing(sounds().wallrunSound));
    Axis("Vertical", 0.0f);
    Run(3);
    EXPECT_FALSE(c->IsWallrunning);
    EXPECT_FALSE(Playing(sounds().wallrunSound));
    DestroyNow(*player);

    Floor();
    SpawnPlayer({0.0f, 0.0f, 0.0f});
    Run(10);
    body().SetVelocity({0.0f, 0.0f, 12.0f});
    Run(1);
    // Set again because the frame in between may have changed the speed, and a slide needs more
    // than 8 m/s forward.
    body().SetVelocity({0.0f, 0.0f, 12.0f});
    Hold(kCrouch);
    Run(2);
    ASSERT_TRUE(c->IsSliding);
    EXPECT_TRUE(Playing(sounds().slideSound));
    Hold(kCrouch, false);
    Run(240);
    EXPECT_FALSE(c->IsSliding);
    EXPECT_FALSE(Playing(sounds().slideSound));
}

TEST_F(MovementSoundsTest, PitchFollowsTheTimeScale) {
    Floor();
    SpawnPlayer();
    Run(2);
    Time::SetScale(0.3f);
    Run(1);
    Time::SetScale(1.0f);
    // No frame has run since the scale went back to 1, so the pitches still show 0.3.
    for (const Ref<AudioSource>& source : animation()._AudioSource) EXPECT_FLOAT_EQ(source->pitch(), 0.3f);
    EXPECT_EQ(animation()._AudioSource.size(), 4u);
}

}  // namespace
}  // namespace vl::testing
