// The first tick turns the one enemy into a type: its health, walk speed, gear, body, timers and the
// forward sensor's rate; several flags at once apply in table order.
#include "enemies/BodyLooks.h"
#include "enemies/BodyMesh.h"
#include "enemies/EnemyFixture.h"
#include "platform/core/Log.h"

namespace vl::testing {
namespace {

// The table tests build an enemy with Typed, run the start pass alone, compare its fields with the
// row, then time its forward sensor. Every type gets its own health, 11 to 16, so the value found
// shows whose setup wrote last. The flags are bits, so a row can ask for several types at once.
// The tests after the table check how zombie looks are spread, what the ray sensor keeps after a
// miss, and how health handles deferred calls and death. Those build their own scenes and read no
// table row.
enum Type : unsigned { kPistol = 1, kRifle = 2, kMelee = 4, kZombie = 8, kFast = 16, kExploding = 32 };

// One row of expectations. In a combined row the type applied later overwrites single values while
// gear adds up: PistolAndFast expects health 15 and speed 6 from the fast zombie, yet gear "PZ"
// from both.
struct SetUpCase {
    const char* name;
    unsigned types;
    float health;
    float walkspeed;
    bool patrols;
    // Compared as a whole string, so the letters must stand in the order P, R, M, Z, X in which
    // Typed creates the objects.
    const char* gear;     // letters of the gear objects left active: P, R, M, Z, X
    float animSpeed;      // base of the random animation speed; 0: left at 1
    float forwardPeriod;  // s between forward casts; 0: never started
};

class SetUpTest : public EnemyTest, public ::testing::WithParamInterface<SetUpCase> {
protected:
    // Fills in everything the first tick reads, so call it before any frame or start pass has run
    // on the enemy. The numbers are arbitrary but distinct, which lets a wrong source show up as a
    // wrong value.
    EnemyParts Typed(unsigned types, const Vector3& feet = {0.0f, 0.0f, 10.0f}) {
        for (const char* look : {"Torn", "Pale", "Swollen"})
            BodyLooks::Current().Register(BodyLook{look, {}});
        EnemyParts e = Enemy(feet);
        EnemyAI& ai = *e.ai;
        ai.meshrend = &e.model->entity().Add<BodyMesh>();
        ai.zombieMeshes = {"Torn", "Pale"};
        ai.zombieExplosionMesh = "Swollen";
        ai.PistolEnemy = (types & kPistol) != 0;
        ai.RifleEnemy = (types & kRifle) != 0;
        ai.MeleeEnemy = (types & kMelee) != 0;
        ai.ZombieEnemy = (types & kZombie) != 0;
        ai.FastZombieEnemy = (types & kFast) != 0;
        ai.ZombieExplosionEnemy = (types & kExploding) != 0;
        ai.pistol_HP = 11;
        ai.rifle_HP = 12;
        ai.meleeShovelHP = 13;
        ai.ZombieNormalHP = 14;
        ai.FastZombieHP = 15;
        ai.ZombieExplosionHP = 16;
        ai.Zombie_WalkSpeed = 1.5f;
        ai.FastZombieSpeed = 6;
        ai.Pistol_Fire_Rate = 0.7f;
        ai.Shovel_Attack_Rate = 1.25f;
        ai.Shovel_Dodge_Rate = 2.5f;
        ai.Zombie_Attack_Rate = 1.75f;
        ai.melee_rotoffset = {0.0f, 90.0f, 0.0f};
        ai.zombie_rotoffset = {0.0f, 180.0f, 0.0f};
        // The list is replaced on each call, so ActiveGear describes only the enemy built last.
        gear.clear();
        for (const char* letter : {"P", "R", "M", "Z", "X"}) gear.push_back(&Child(*e.content, letter, {}));
        ai.pistol_enemy_objects = {gear[0]};
        ai.rifle_enemy_objects = {gear[1]};
        ai.melee_shovel_objects = {gear[2]};
        // Fast and exploding rows expect "Z" as well, so these objects belong to all three zombie
        // kinds, while "X" is for the exploding one alone.
        ai.zombienormal_objects = {gear[3]};
        ai.zombieExplosion_objects = {gear[4]};
        return e;
    }
    std::string ActiveGear() const {
        std::string letters;
        for (const Entity* g : gear)
            if (g->activeSelf()) letters += g->name();
        return letters;
    }
    // Frames between two forward casts, seen as the hit point moving with a wall that creeps away.
    int ForwardCastFrames(EnemyParts& e) {
        // The near face starts at z 10.55, just ahead of an enemy at z 10. It moves 1 mm a frame,
        // 0.1 m over the whole loop, so it stays well within the 5 m reach and each new cast lands
        // on a different point.
        Entity& wall = Box("Creeper", {0.0f, 1.0f, 10.6f}, {2.0f, 2.0f, 0.1f}, "Wall");
        e.ai->ForwardRay->dist = 5.0f;
        std::vector<int> casts;
        float last = e.ai->ForwardRay->hitpoint.z;
        for (int frame = 0; frame < 100; ++frame) {
            Vector3 p = wall.transform().position();
            p.z += 0.001f;
            wall.transform().SetPosition(p);
            Run(1);
            if (e.ai->ForwardRay->hitpoint.z != last) casts.push_back(frame);
            last = e.ai->ForwardRay->hitpoint.z;
        }
        // The gap between the last two casts is used because the first may fall anywhere in its
        // period. At 0.5 s the 100 frames hold about three casts, 30 frames apart. Fewer than two
        // casts give 0, which is what a sensor that never started must return.
        return casts.size() >= 2 ? casts.back() - casts[casts.size() - 2] : 0;
    }

    std::vector<Entity*> gear;
};

TEST_P(SetUpTest, TheFirstTickSetsTheTypeUp) {
    const SetUpCase& k = GetParam();
    World();
    EnemyParts e = Typed(k.types);
    engine.scene().RunStarts();  // the first tick alone, before any handler has run
    EXPECT_FLOAT_EQ(e.health->Health, k.health);
    EXPECT_FLOAT_EQ(e.ai->walkspeed, k.walkspeed);
    EXPECT_EQ(e.ai->CanPatrol, k.patrols);
    EXPECT_EQ(ActiveGear(), k.gear);
    EXPECT_TRUE(e.body->isKinematic);
    EXPECT_GE(e.ai->zombiesoundTimer, 3.0f);
    EXPECT_LE(e.ai->zombiesoundTimer, 5.0f);
    // The speed is random, so only its range can be checked: a base of 2.0 accepts 1.7 to 2.3.
    // Types without a base must keep exactly 1.
    if (k.animSpeed == 0.0f) {
        EXPECT_FLOAT_EQ(e.model->speed, 1.0f);
    } else {
        EXPECT_GE(e.model->speed, k.animSpeed - 0.3f);
        EXPECT_LE(e.model->speed, k.animSpeed + 0.3f);
    }
    const bool zombie = (k.types & (kZombie | kFast | kExploding)) != 0;
    const Transform& model = e.model->transform();
    EXPECT_EQ(model.localScale(), zombie ? Vector3(1.1f, 1.1f, 1.1f) : Vector3::one());
    // Zombie is tested before melee because its rotation wins when both flags are set:
    // ShovelAndZombie expects 180 degrees, not 90. The shovel timers are therefore checked only on
    // the plain shovel row.
    if (zombie) {
        EXPECT_LT(Quaternion::Angle(model.localRotation(), Quaternion::Euler(0.0f, 180.0f, 0.0f)), 0.01f);
    } else if ((k.types & kMelee) != 0) {
        EXPECT_LT(Quaternion::Angle(model.localRotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)), 0.01f);
        EXPECT_FLOAT_EQ(e.ai->shovel_attackTimer, 1.25f);
        EXPECT_FLOAT_EQ(e.ai->dodge_timer, 2.5f);
    }
    const std::string& look = e.ai->meshrend->mesh;
    // The exploding look takes precedence over the random pick, also when the fast flag is set.
    if ((k.types & kExploding) != 0) {
        EXPECT_EQ(look, "Swollen");
    } else if (zombie) {
        EXPECT_TRUE(look == "Torn" || look == "Pale") << look;
    } else {
        EXPECT_EQ(look, "");
    }
    if ((k.types & (kPistol | kRifle)) != 0) {
        // Compared by angle, since the same rotation can be written with different Euler values or
        // an opposite quaternion sign.
        EXPECT_LT(Quaternion::Angle(e.ai->defaultrot, Quaternion::Euler(-207.0f, 3.7f, 16.0f)), 0.01f);
    }
    if ((k.types & kPistol) != 0) {
        EXPECT_FLOAT_EQ(e.ai->shoot_timer, 0.7f);
    }
    // The exploding zombie starts from a fixed 1 s and ignores the configured 1.75 s attack rate,
    // even when combined with the fast type.
    if ((k.types & kExploding) != 0) {
        EXPECT_FLOAT_EQ(e.ai->attackTimer, 1.0f);
    } else if (zombie) {
        EXPECT_FLOAT_EQ(e.ai->attackTimer, 1.75f);
    }

    // The handlers stand still from here, so only the sensor's own repeat moves its hit point.
    e.ai->PistolEnemy = e.ai->RifleEnemy = e.ai->MeleeEnemy = false;
    e.ai->ZombieEnemy = e.ai->FastZombieEnemy = e.ai->ZombieExplosionEnemy = false;
    // Adding 0.5 rounds to whole frames: 0.3 s gives 18 and 0.5 s gives 30. One frame of slack
    // covers a repeat that falls just beside a frame boundary.
    EXPECT_NEAR(ForwardCastFrames(e), static_cast<int>(k.forwardPeriod * 60.0f + 0.5f), 1);
}

// The names become part of the test names, so GoogleTest needs them unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, SetUpTest,
    ::testing::Values(SetUpCase{"Pistol", kPistol, 11.0f, 0.0f, false, "P", 0.0f, 0.0f},
                      SetUpCase{"Rifle", kRifle, 12.0f, 0.0f, false, "R", 0.0f, 0.0f},
                      SetUpCase{"Shovel", kMelee, 13.0f, 0.0f, true, "M", 0.0f, 0.5f},
                      SetUpCase{"Zombie", kZombie, 14.0f, 1.5f, true, "Z", 1.0f, 0.5f},
                      SetUpCase{"FastZombie", kFast, 15.0f, 6.0f, true, "Z", 2.0f, 0.3f},
                      SetUpCase{"ExplodingZombie", kExploding, 16.0f, 1.5f, true, "ZX", 1.0f, 0.5f},
                      SetUpCase{"FastAndExploding", kFast | kExploding, 16.0f, 1.5f, true, "ZX", 1.0f, 0.5f},
                      SetUpCase{"PistolAndFast", kPistol | kFast, 15.0f, 6.0f, true, "PZ", 2.0f, 0.3f},
                      SetUpCase{"ShovelAndZombie", kMelee | kZombie, 14.0f, 1.5f, true, "MZ", 1.0f, 0.5f}),
    [](const ::testing::TestParamInfo<SetUpCase>& info) { return std::string(info.param.name); });

// Borrows Typed from the parameterized fixture. Its tests are plain TEST_F and have no parameter,
// so neither they nor the helpers they call may use GetParam.
class LookTest : public SetUpTest {};

TEST_F(LookTest, ZombiesWearEachOfTheirLooks) {
    World();
    std::vector<EnemyParts> zombies;
    for (int i = 0; i < 30; ++i)
        zombies.push_back(Typed(kZombie, {-9.0f + 0.6f * static_cast<float>(i), 0.0f, 10.0f}));
    engine.scene().RunStarts();
    int torn = 0;
    for (const EnemyParts& z : zombies) torn += z.ai->meshrend->mesh == "Torn" ? 1 : 0;
    // Anything from 6 to 24 torn out of 30 passes: wide enough for a random pick, but a look that
    // is hardly ever chosen fails.
    EXPECT_GT(torn, 5);
    EXPECT_LT(torn, 25);
}

class RaySensorTest : public EnemyTest {};

TEST_F(RaySensorTest, AMissClearsTheFlagAndKeepsTheLastHitPoint) {
    World();
    Entity& sensorObject = engine.scene().CreateEntity("Ray");
    sensorObject.transform().SetPosition({0.0f, 1.0f, 5.0f});
    RaycastDirection& ray = sensorObject.Add<RaycastDirection>();
    ray.dist = 3.0f;
    Entity& wall = Box("Wall", {0.0f, 1.0f, 7.0f}, {2.0f, 2.0f, 0.2f});
    ray.Check();
    EXPECT_TRUE(ray.Obstruction);
    // The wall's centre is at z 7 and it is 0.2 thick, so the ray meets its face at 6.9.
    EXPECT_NEAR(ray.hitpoint.z, 6.9f, 1e-3f);
    wall.transform().SetPosition({0.0f, 1.0f, 9.0f});  // beyond the ray's 3 m
    ray.Check();
    EXPECT_FALSE(ray.Obstruction);
    // The point is stale after a miss, so code that reads it must look at Obstruction first.
    EXPECT_NEAR(ray.hitpoint.z, 6.9f, 1e-3f);
}

class HealthOperationsTest : public EnemyTest {};

TEST_F(HealthOperationsTest, AnUnknownNextFrameOperationLogsAndDoesNothing) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    Run(2);
    LogCapture log;
    e.health->InvokeNextFrame("Revive");
    Run(2);
    EXPECT_EQ(log.Count("Trying to invoke Revive but it doesnt seem to exist"), 1);
    EXPECT_FALSE(e.health->Dead);
}

TEST_F(HealthOperationsTest, TheAnimatorComesBackAfterAPauseButNeverOnACorpse) {
    World();
    EnemyParts e = Enemy({0.0f, 0.0f, 10.0f});
    Run(2);
    e.health->DisableAnimator(0.5f);
    EXPECT_FALSE(e.model->enabled());
    // Half a second is 30 frames; two more allow for rounding of the frame clock.
    Run(32);
    EXPECT_TRUE(e.model->enabled());

    e.health->DisableAnimator(0.5f);
    // Death comes while the re-enable is still pending. When that falls due it must leave the
    // animator off, or the animation would drive the fallen body again.
    e.health->Die();
    Run(32);
    EXPECT_FALSE(e.model->enabled());
}

// The helicopter's gunner: health without the enemy behaviour dies with the death effects alone.
TEST_F(HealthOperationsTest, ABodyWithoutEnemyBehaviourDiesWithTheDeathEffectsAlone) {
    World();
    // The gunner needs a parent of its own, because removal after death takes the parent of the
    // health's object.
    Entity& vehicle = engine.scene().CreateEntity("Vehicle");
    Entity& gunner = Child(vehicle, "Gunner", {0.0f, 2.0f, 10.0f});
    Rigidbody& limb = gunner.Add<Rigidbody>();
    // Starts kinematic, as on a living body, so that the check after the lethal hit shows death
    // releasing the limbs listed in colliders.
    limb.isKinematic = true;
    gunner.Add<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
    EnemyHealth& health = gunner.Add<EnemyHealth>();
    health.colliders = {&limb};
    const Ref<Entity> vehicleRef = &vehicle;
    Run(10);
    health.GetDamage(1000.0f);
    EXPECT_TRUE(health.Dead);
    EXPECT_FALSE(limb.isKinematic);
    EXPECT_EQ(director->enemies_sus_killed, 0);
    // 245 frames are about 4.08 s, just past the removal delay.
    Run(245);
    EXPECT_FALSE(vehicleRef);  // the parent of the health's object goes, 4 s later
}

}  // namespace
}  // namespace vl::testing
