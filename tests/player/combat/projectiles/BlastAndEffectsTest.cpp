// What stays behind a shot or a throw: the blast volume's push, impact effects, the player's magnet and
// the pooled throwable marker.
#include "platform/audio/AudioSource.h"
#include "player/combat/ExplosionKnoackback.h"
#include "player/combat/ImpactScript.h"
#include "player/combat/Magnet.h"
#include "player/combat/Throwables.h"
#include "player/combat/projectiles/ProjectileFixture.h"

namespace vl::testing {
namespace {

// Checks the things that act after a shot or throw: a trigger volume that pushes bodies, a sound
// effect that removes itself, a magnet and a throwable that goes inactive for reuse. Gravity is
// switched off on the bodies that are measured, so any speed they gain comes from the component
// under test. Parameter tables hold the tags and distances that must have an effect next to those
// that must not, and timed removals are checked shortly before and after their limit.
struct PushCase {
    const char* tag;
    bool pushed;
};
class BlastPushTest : public ProjectileTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(BlastPushTest, OnlyRagdollLimbsInsideTheBlastArePushedEveryStep) {
    Entity& blast = engine.scene().CreateEntity("Blast");
    blast.transform().SetPosition({0.0f, 1.0f, 0.0f});
    SphereCollider& sphere = blast.Add<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 3.0f;
    // The sphere's radius has to be set before this is added: r is already 3 on the check below,
    // with no frame run in between.
    ExplosionKnoackback& push = blast.Add<ExplosionKnoackback>();
    push.torque = 2.0f;
    EXPECT_FLOAT_EQ(push.r, 3.0f);
    Rigidbody& limb = Crate("Limb", {1.5f, 1.0f, 0.0f}, GetParam().tag);
    limb.useGravity = false;
    // It carries the limb's tag but stands 5 m away, outside the 3 m radius, so only distance
    // separates the two.
    Rigidbody& outside = Crate("Outside", {5.0f, 1.0f, 0.0f}, GetParam().tag);
    outside.useGravity = false;

    Run(10);
    if (GetParam().pushed) {
        // The push's centre sits far below the blast, so it throws mostly upwards.
        EXPECT_GT(limb.velocity().x, 0.01f) << "away from the blast";
        EXPECT_GT(limb.velocity().y, 0.3f) << "and up";
        EXPECT_GT(limb.angularVelocity().y, 0.1f) << "spun about world up";
        // With gravity off, a single push on entry would leave the speed where it is, so growth
        // over the next frames shows a repeated one.
        const float after10 = limb.velocity().magnitude();
        Run(5);
        EXPECT_GT(limb.velocity().magnitude(), after10) << "pushed again every step it stays inside";
    } else {
        EXPECT_LT(limb.velocity().magnitude(), 1e-3f);
    }
    EXPECT_LT(outside.velocity().magnitude(), 1e-3f);
}

// The enemyragdoll tag, which marks a body piece for the axe, is not pushed; only RagdollColliders
// is.
INSTANTIATE_TEST_SUITE_P(Tags, BlastPushTest,
                         ::testing::Values(PushCase{"RagdollColliders", true}, PushCase{"EnemyGun", false},
                                           PushCase{"Player", false}, PushCase{"enemyragdoll", false}));

TEST_F(ProjectileTest, AnImpactEffectPlaysOneOfItsSoundsAndIsRemovedAfterItsTimer) {
    const AudioClipPtr a = AudioSynth::ToClip("A", AudioSynth::Tone(Waveform::Sine, 300.0f, 2.0f));
    const AudioClipPtr b = AudioSynth::ToClip("B", AudioSynth::Tone(Waveform::Sine, 600.0f, 2.0f));
    Entity& e = engine.scene().CreateEntity("Impact");
    AudioSource& source = e.Add<AudioSource>();
    ImpactScript& impact = e.Add<ImpactScript>();
    impact.despawnTimer = 0.5f;
    impact.impactSounds = {a, b};
    const Ref<Entity> effect = e;
    Run(1);
    EXPECT_TRUE(source.isPlaying());
    // Either clip is accepted because the choice is not fixed.
    EXPECT_TRUE(source.clip() == a || source.clip() == b);
    // About 0.47 s after the start the effect is still there; the next check, at about 0.57 s, is
    // past its 0.5 s timer.
    Run(static_cast<int>(0.45f * kSecond));
    EXPECT_TRUE(Alive(effect));
    Run(static_cast<int>(0.1f * kSecond));
    EXPECT_FALSE(Alive(effect));
}

TEST_F(ProjectileTest, AnImpactEffectWithoutSoundsStillRemovesItself) {
    Entity& e = engine.scene().CreateEntity("Impact");
    // No AudioSource is added either, so the removal must depend on neither a source nor a clip.
    e.Add<ImpactScript>().despawnTimer = 0.2f;
    const Ref<Entity> effect = e;
    Run(static_cast<int>(0.3f * kSecond));
    EXPECT_FALSE(Alive(effect));
}

struct MagnetCase {
    float distance;  // from the attraction point along z; -6 is 2 m from the magnet's object
    bool pulled;
};
class MagnetTest : public ProjectileTest, public ::testing::WithParamInterface<MagnetCase> {};

TEST_P(MagnetTest, ItPullsThePlayerTowardsItsPointOnlyInsideItsRadius) {
    Entity& magnet = engine.scene().CreateEntity("Magnet");
    magnet.transform().SetPosition({0.0f, 10.0f, 0.0f});
    Magnet& pull = magnet.Add<Magnet>();
    // This is an offset from the magnet's object, which puts the attraction point at (0, 10, 4). A
    // distance of 3 places the player at z = 7, inside the radius of 5, while -6 places it at z =
    // -2, close to the object but 6 m from the point.
    pull.m_Position = {0.0f, 0.0f, 4.0f};
    pull.m_Radius = 5.0f;
    pull.m_Force = 50.0f;
    Rigidbody& player = Crate("Player", {0.0f, 10.0f, 4.0f + GetParam().distance}, "Player");
    player.useGravity = false;
    Run(30);
    if (GetParam().pulled) EXPECT_LT(player.velocity().z, -0.5f);
    else EXPECT_LT(player.velocity().magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Distances, MagnetTest,
                         ::testing::Values(MagnetCase{3.0f, true}, MagnetCase{-6.0f, false}, MagnetCase{7.0f, false}));

TEST_F(ProjectileTest, AStuckThrowableLeavesPlayFiveSecondsLaterAndComesBackUnstuck) {
    Rigidbody& rb = Crate("Throwable", {0.0f, 10.0f, 0.0f});
    rb.useGravity = false;
    Throwables& marker = rb.entity().Add<Throwables>();
    Run(2);
    // The five seconds run from this call, not from the creation.
    marker.Stuck();
    EXPECT_TRUE(marker.stuck);
    Run(static_cast<int>(4.9f * kSecond));
    EXPECT_TRUE(rb.entity().activeSelf());
    Run(static_cast<int>(0.2f * kSecond));
    // The entity is switched off and not destroyed, so the same references serve for the reuse
    // below.
    EXPECT_FALSE(rb.entity().activeSelf());
    EXPECT_FALSE(marker.stuck);

    rb.entity().SetActive(true);
    marker.Stuck();
    marker.OnObjectReuse();
    EXPECT_FALSE(marker.stuck);
    // Moving the body first means it is awake, so the sleep seen next comes from OnDisabled. The
    // hooks are called directly while the entity stays active.
    rb.SetVelocity({1.0f, 0.0f, 0.0f});
    marker.OnDisabled();
    EXPECT_TRUE(rb.IsSleeping());
    marker.OnEnabled();
    EXPECT_FALSE(rb.IsSleeping());
}

}  // namespace
}  // namespace vl::testing
