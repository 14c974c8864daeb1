// Guns as a player fires them: rate in game time, magazine and stored ammunition, reloads, refusals,
// spread, hits along the ray, shotgun pellets and scoped fire on release.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Log.h"
#include "player/movement/Rolling.h"
#include "player/combat/CombatFixture.h"
#include "platform/render/LineRenderer.h"
#include "player/combat/GunTracer.h"

namespace vl::testing {
namespace {

// Looks only at root entities, and skips those already destroyed but still listed, so a count
// taken in the same frame as a destroy is not too high.
int CountNamed(Engine& engine, const char* name) {
    int n = 0;
    for (const Entity* e : engine.scene().roots())
        if (e->name() == name && !e->IsDestroyed()) ++n;
    return n;
}

TEST_F(CombatTest, FiresAtItsRateInGameTimeAndStoresTheTotalAtEachShot) {
    NewWeapon& gun = SpawnArmed(120);
    EXPECT_EQ(gun.currentammo, 30);
    EXPECT_EQ(gun.backupAmmo, 90);
    Hold(kFire);
    Run(60);  // 0.3 s between shots: at 0, 0.32, 0.63 and 0.95 s
    EXPECT_EQ(gun.currentammo, 26);
    // The stored number is magazine plus reserve, 26 + 90, not the magazine alone.
    EXPECT_EQ(Prefs::GetInt("TestGunAmmo"), 116);
}

TEST_F(CombatTest, EachShotStreaksFromTheMuzzleToWhereItsRayStoppedWithAFewReusedTracers) {
    // Set before SpawnArmed, like the other configure hooks here, so that the gun has its tracer
    // by the time it is spawned.
    configure = [](NewWeapon& w) {
        GunTracer& t = w.entity().Add<GunTracer>();
        t.PoolSize = 3;
        w.tracer = t;
    };
    NewWeapon& gun = SpawnArmed(120);
    GunTracer& tracer = *gun.tracer;
    // An enemy's piece the ray passes through, then the wall that stops it.
    Enemy("Passed", 5.0f, "enemyragdoll");
    Entity& wall = Target("Wall", 12.0f, "Wall", 4.0f);
    Run(2);
    Tap(kFire);
    ASSERT_EQ(tracer.Visible(), 1);
    const LineRenderer& streak = *tracer.lines()[0];
    // From where the gun was as it fired: it has kicked back a little since.
    EXPECT_LT(Vector3::Distance(streak.GetPosition(0), gun.transform().position()), 0.3f);
    // The wall's centre lies 0.1 m behind its near face, hence the offset. An end this far out
    // also shows that the enemy piece at 5 m did not cut the streak short.
    EXPECT_NEAR(streak.GetPosition(1).z, wall.transform().position().z - 0.1f, 0.05f);
    Run(5);
    EXPECT_EQ(tracer.Visible(), 0) << "a streak lasts a few hundredths of a second";

    // A whole magazine reuses the same few streaks.
    const std::size_t children = gun.transform().children().size();
    Hold(kFire);
    // The 29 rounds left need about 19 frames each, some 550 in all. The cap of 700 leaves room
    // for that and turns a gun that stops firing into a failed check instead of an endless loop.
    for (int i = 0; i < 700 && gun.currentammo > 0; ++i) {
        Run(1);
        EXPECT_LE(tracer.Visible(), 3);
    }
    Hold(kFire, false);
    EXPECT_EQ(gun.currentammo, 0);
    EXPECT_EQ(gun.transform().children().size(), children);
    EXPECT_EQ(tracer.lines().size(), 3u);

    // Nothing in the way: the streak runs out to a fixed reach along the ray.
    engine.scene().DestroyNow(wall);
    // Rounds are put straight into the magazine so that the next shot needs no reload. The 30
    // frames after it outlast both the 0.3 s between shots and any streak still showing.
    gun.currentammo = 5;
    Run(30);
    Tap(kFire);
    // Which of the three pooled lines carries this shot is not fixed, so the enabled one is
    // searched for. Older streaks have faded by now, which leaves the new one.
    const LineRenderer* last = nullptr;
    for (const Ref<LineRenderer>& l : tracer.lines())
        if (l->enabled()) last = l.Get();
    ASSERT_NE(last, nullptr);
    const Vector3 eye = gun.cam->transform().position();
    EXPECT_NEAR(Vector3::Distance(last->GetPosition(1), eye), NewWeapon::kTracerReach, 1.0f);
}

struct ReloadCase {
    int magazine, reserve, magazineAfter, reserveAfter;
};
class ReloadTest : public CombatTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, RefillsTheMagazineFromTheReserveAfterItsDuration) {
    NewWeapon& gun = SpawnArmed();
    gun.currentammo = GetParam().magazine;
    gun.backupAmmo = GetParam().reserve;
    Tap(kReload);
    EXPECT_TRUE(gun.Reloading);
    Hold(kFire);
    Run(30);
    EXPECT_EQ(gun.currentammo, GetParam().magazine) << "firing is refused while reloading";
    // Fire is let go before the reload ends. Were it still held, the gun would shoot from the
    // refilled magazine and the counts below would be off.
    Hold(kFire, false);
    Run(35);
    EXPECT_FALSE(gun.Reloading);
    EXPECT_EQ(gun.currentammo, GetParam().magazineAfter);
    EXPECT_EQ(gun.backupAmmo, GetParam().reserveAfter);
}

// With a magazine of 30, a reload moves the smaller of the free space and the reserve. From 10
// rounds there is room for 20: a reserve of 5 gives 15 and 0, while a reserve of 50 gives 30 and
// leaves 30. The last case fills an empty magazine with exactly the whole reserve.
INSTANTIATE_TEST_SUITE_P(Reserves, ReloadTest,
                         ::testing::Values(ReloadCase{10, 5, 15, 0}, ReloadCase{10, 50, 30, 30},
                                           ReloadCase{0, 30, 30, 0}));

TEST_F(CombatTest, AnEmptyGunWithNoReserveWaitsAndReloadsOnceAmmunitionArrives) {
    NewWeapon& gun = SpawnArmed(0);
    EXPECT_EQ(gun.currentammo, 0);
    Run(60);
    EXPECT_FALSE(gun.Reloading);
    // The timer keeps counting while there is nothing to load, so the reload starts within a
    // single frame of the reserve being filled.
    EXPECT_GT(gun.autoReloadTImer, 0.9f);
    gun.backupAmmo = 10;
    Run(1);
    EXPECT_TRUE(gun.Reloading);
}

TEST_F(CombatTest, AnEmptyPullClicksOnceAndAReloadSoundsOnce) {
    // Long enough to be still playing when counted.
    const AudioClipPtr clip = AudioSynth::ToClip("Tick", AudioSynth::Tone(Waveform::Sine, 440.0f, 3.0f));
    // The clip is captured by reference, so it must outlive every spawn that runs this hook.
    configure = [&clip](NewWeapon& w) {
        w.emptySound = clip;
        w.reloadSound = clip;
        w.shootSound = clip;
    };
    NewWeapon& gun = SpawnArmed(0);
    AudioSource& source = gun.entity().Add<AudioSource>();
    gun.audiosource = source;
    Hold(kFire);
    Run(30);
    Hold(kFire, false);
    Run(1);
    EXPECT_EQ(source.oneShotCount(), 1) << "one click per pull, not one per frame held";
    gun.backupAmmo = 10;
    Run(2);
    EXPECT_TRUE(gun.Reloading);
    // Two is the earlier click, still playing, plus one reload sound. A reload that sounded in
    // both frames would give three.
    EXPECT_EQ(source.oneShotCount(), 2);
}

TEST_F(CombatTest, RefusesToFireWhileRollingVaultingOrClimbing) {
    NewWeapon& gun = SpawnArmed();
    ParkourPlayer& parkour = *player->GetInChildren<ParkourPlayer>(true);
    Hold(kFire);
    for (bool ParkourPlayer::*move : {&ParkourPlayer::Vaulting, &ParkourPlayer::Climbing}) {
        const int before = gun.currentammo;
        for (int i = 0; i < 30; ++i) {
            // Set again before each frame, so the move lasts all 30 frames even if the player's
            // own update clears it. Those 30 frames are longer than the gap between shots, so a
            // gun that did not refuse would have fired.
            parkour.*move = true;
            Run(1);
        }
        EXPECT_EQ(gun.currentammo, before);
        parkour.*move = false;
    }
    // A knock-down roll, as an exploding zombie's blast gives.
    player->Get<Rolling>()->RollBackwards();
    for (int i = 0; i < 10 && !c->IsRolling; ++i) Run(1);
    ASSERT_TRUE(c->IsRolling);
    // Counted only once the roll has begun, because fire is still held and a shot may leave during
    // the frames spent waiting for it.
    const int before = gun.currentammo;
    int duringRoll = before;
    for (int i = 0; i < 120; ++i) {
        Run(1);
        // The frame in which the roll ends is left out, since the gun may already fire in it.
        if (!c->IsRolling) break;
        duringRoll = gun.currentammo;
    }
    EXPECT_EQ(duringRoll, before);
    Run(2);
    EXPECT_LT(gun.currentammo, before);
}

TEST_F(CombatTest, SpreadGrowsWithHorizontalSpeed) {
    configure = [](NewWeapon& w) {
        w.hipfire_error = 0.01f;
        w.move_error = 0.01f;
        w.FireRate = 0.0f;
    };
    NewWeapon& gun = SpawnArmed(1000);
    Hold(kFire);
    float standing = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Run(1);
        standing = std::max(standing, std::abs(gun.a - 0.5f));
    }
    // Standing still, the deviation may not exceed hipfire_error. The running check below asks for
    // more than twice that, which the hip-fire part alone cannot reach.
    EXPECT_LE(standing, 0.01f);
    float running = 0.0f;
    for (int i = 0; i < 20; ++i) {
        // Renewed before each frame so that the player's movement cannot slow the body between
        // samples. The vertical speed is kept as it was.
        body().SetVelocity({8.0f, body().velocity().y, 0.0f});
        Run(1);
        running = std::max(running, std::abs(gun.a - 0.5f));
    }
    EXPECT_GT(running, 0.02f);
}

TEST_F(CombatTest, ARayDamagesEveryEnemyPieceUntilAWallAndPushesBodiesItPasses) {
    configure = [](NewWeapon& w) { w.BulletImpact = "TestImpact"; };
    // An empty template is enough: the impact only has to exist under its name to be counted.
    Templates::Register("TestImpact", [](Entity&) {});
    NewWeapon& gun = SpawnArmed();
    TestEnemyHealth& near = Enemy("Near", 5.0f, "enemyragdoll");
    TestEnemyHealth& head = Enemy("Head", 10.0f, "enemyragdollhead");
    Entity& loose = Target("Loose", 12.0f, "Untagged", 0.5f);
    Rigidbody& looseBody = loose.Add<Rigidbody>();
    // Without gravity the body stays in the line of fire, and its upward speed can come only from
    // the shot.
    looseBody.useGravity = false;
    Target("Wall", 15.0f, "Wall");
    TestEnemyHealth& behind = Enemy("Behind", 20.0f, "enemyragdoll");
    multiplier().Damage_Multiplier = 1.2f;
    Tap(kFire);
    ASSERT_EQ(gun.currentammo, 29);
    ASSERT_EQ(near.taken.size(), 1u);
    // The 1.2 multiplier applies to both enemies: 50 x 1.2 = 60 for the body piece, and twice
    // that, 120, for the head.
    EXPECT_FLOAT_EQ(near.taken[0], 60.0f);
    ASSERT_EQ(head.taken.size(), 1u);
    EXPECT_FLOAT_EQ(head.taken[0], 120.0f);
    EXPECT_TRUE(behind.taken.empty());
    // Only the wall gets this impact; the two enemies and the loose body in front of it do not.
    EXPECT_EQ(CountNamed(engine, "TestImpact"), 1);
    EXPECT_GT(looseBody.velocity().y, 5.0f);
    EXPECT_GT(looseBody.velocity().z, 20.0f) << "pushed along the shot, against the face it hit";
    // Two enemies, the loose body and the wall make four. They must be ordered nearest first, or
    // the wall could end the shot before a nearer enemy was damaged.
    ASSERT_GE(gun.hits.size(), 4u);
    for (std::size_t i = 1; i < gun.hits.size(); ++i) EXPECT_LE(gun.hits[i - 1].distance, gun.hits[i].distance);
}

TEST_F(CombatTest, AnAirDropStopsTheShot) {
    SpawnArmed();
    Target("Crate", 5.0f, "Airdrop");
    TestEnemyHealth& behind = Enemy("Behind", 8.0f, "enemyragdoll");
    Tap(kFire);
    EXPECT_TRUE(behind.taken.empty());
}

TEST_F(CombatTest, AShotgunTakesOneCartridgePerPullAndFiresEveryPellet) {
    configure = [](NewWeapon& w) {
        w.IsRifle = false;
        w.IsShotgun = true;
        w.Pellets = 6;
        // A small spread, so that at 4 m all six pellets still land on the enemy.
        w.hipfire_error = 0.01f;
    };
    NewWeapon& gun = SpawnArmed(40);
    TestEnemyHealth& enemy = Enemy("Enemy", 4.0f, "enemyragdoll");
    Tap(kFire);
    EXPECT_EQ(gun.currentammo, 29);
    EXPECT_EQ(enemy.taken.size(), 6u);
    // One cartridge of 40 is gone however many pellets flew: 29 in the magazine and 10 in reserve.
    EXPECT_EQ(Prefs::GetInt("TestGunAmmo"), 39);
}

TEST_F(CombatTest, AScopedGunZoomsWhileHeldAndFiresOnRelease) {
    configure = [](NewWeapon& w) {
        w.CanScope = true;
        w.Zoom = 2.0f;
        w.ZoomSpeed = 4.0f;
    };
    NewWeapon& gun = SpawnArmed();
    const Camera& camera = *player->GetInChildren<Camera>(true);
    const float normal = camera.fieldOfView;
    Hold(kFire);
    Run(30);
    EXPECT_EQ(gun.currentammo, 30);
    EXPECT_NEAR(camera.fieldOfView, normal / 2.0f, 0.5f);
    Hold(kFire, false);
    Run(1);
    EXPECT_EQ(gun.currentammo, 29);
    Run(30);
    EXPECT_NEAR(camera.fieldOfView, normal, 0.01f);
}

TEST_F(CombatTest, TheStartingPistolNeverRunsOutButStillStoresItsTotal) {
    NewWeapon& gun = SpawnArmed(0, "P1");
    // A stored total of 0 still gives this gun a full magazine, whereas TestGun starts empty with
    // the same total.
    EXPECT_EQ(gun.currentammo, 30);
    Hold(kFire);
    Run(60);
    EXPECT_EQ(gun.backupAmmo, NewWeapon::kUnlimitedReserve);
    EXPECT_EQ(Prefs::GetInt("P1Ammo"), gun.currentammo + NewWeapon::kUnlimitedReserve);
}

TEST_F(CombatTest, StoredAmmunitionSurvivesARestartOfTheGun) {
    NewWeapon& gun = SpawnArmed(50);
    Tap(kFire);
    Entity& first = gun.entity();
    // The first gun goes before the second is spawned, so the count can only come from storage.
    // The gun reference is dead from here on.
    engine.scene().DestroyNow(first);
    Transform* guns = player->transform().Find("Arms/Hands/Guns");
    NewWeapon& again = *Spawn("TestGun", guns->position(), guns->rotation(), guns)->Get<NewWeapon>();
    // Only the sum is checked, 50 less the one shot; the rounds that were in the magazine need not
    // return to it.
    EXPECT_EQ(again.currentammo + again.backupAmmo, 49);
}

TEST_F(CombatTest, ACorruptOrNegativeStoredTotalReadsAsNothingWithOneWarning) {
    for (const bool text : {true, false}) {
        if (text) Prefs::SetString("BadGunAmmo", "lots");
        else Prefs::SetInt("BadGunAmmo", -40);
        // Created before the spawn, because the warning comes as the gun reads its total, and anew
        // in each pass so that the count starts from zero.
        LogCapture log;
        Templates::Register("BadGun", [](Entity& e) { e.Add<NewWeapon>(); });
        NewWeapon& gun = *Spawn("BadGun")->Get<NewWeapon>();
        EXPECT_EQ(gun.currentammo, 0);
        EXPECT_EQ(gun.backupAmmo, 0);
        int warnings = 0;
        for (const LogLine& line : log.Lines()) warnings += line.text.find("BadGunAmmo") != std::string::npos;
        EXPECT_EQ(warnings, 1);
    }
}

}  // namespace
}  // namespace vl::testing
