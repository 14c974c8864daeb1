// What a fight's shots reuse from one shot to the next: the wall impacts, kept and placed again, and
// the enemy each piece belongs to, which must follow the piece when the scene changes around it.
#include <functional>
#include <set>

#include "content/GunTemplates.h"
#include "content/ProjectileEffects.h"
#include "platform/render/ParticleSystem.h"
#include "player/combat/CombatFixture.h"
#include "player/combat/ImpactRing.h"

namespace vl::testing {
namespace {

// Every shot down the same line: no recoil climbs the view off the target.
void Steady(NewWeapon& w) {
    w.Recoil_Vertical_Buildup = 0.0f;
    w.Recoil_Horizontal_Buildup = 0.0f;
    w.Shake = 0.0f;
}

class ImpactReuseTest : public CombatTest {
protected:
    ImpactReuseTest() { content::RegisterProjectileEffects(engine); }

    std::vector<Entity*> Impacts() {
        std::vector<Entity*> out;
        for (Entity* e : engine.scene().roots())
            if (e->name() == content::kBulletImpactTemplate && !e->IsDestroyed()) out.push_back(e);
        return out;
    }
    int Showing() {
        int n = 0;
        for (const Entity* e : Impacts()) n += e->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(ImpactReuseTest, AMagazineIntoAWallMakesNoNewEntitiesOnceTheFirstImpactsExist) {
    configure = [](NewWeapon& w) {
        Steady(w);
        w.BulletImpact = content::kBulletImpactTemplate;
        w.FireRate = 0.05f;  // 20 hits a second against impacts that last one
        w.ReloadDuration = 0.2f;
    };
    NewWeapon& gun = SpawnArmed(90);
    Target("Wall", 6.0f, "Wall", 4.0f);
    const auto fireMagazine = [&] {
        Hold(kFire);
        for (int i = 0; i < 200 && gun.currentammo > 0; ++i) Run(1);
        Hold(kFire, false);
        EXPECT_EQ(gun.currentammo, 0);
        Run(80);  // the impacts clear away, the empty gun reloads
    };
    fireMagazine();
    ASSERT_EQ(gun.currentammo, 30);
    EXPECT_EQ(Showing(), 0) << "every impact cleared away";
    std::set<const Entity*> kept;
    for (const Entity* e : Impacts()) kept.insert(e);
    ASSERT_GE(kept.size(), 15u) << "a second of hits shows at once";
    ASSERT_LE(kept.size(), ImpactRing::kCopies);
    const std::size_t entities = engine.scene().EntityCount();

    Hold(kFire);
    for (int i = 0; i < 200 && gun.currentammo > 0; ++i) {
        Run(1);
        for (const Entity* e : Impacts()) ASSERT_TRUE(kept.count(e)) << "a fresh impact at frame " << i;
    }
    Hold(kFire, false);
    EXPECT_EQ(gun.currentammo, 0);
    EXPECT_EQ(engine.scene().EntityCount(), entities);
    // The last hit's impact shows where the ray met the wall, its sparks flying again.
    const Hit* wall = nullptr;
    for (const Hit& h : gun.hits)
        if (h.collider->entity().tag() == "Wall") wall = &h;
    ASSERT_NE(wall, nullptr);
    bool shownAtTheWall = false;
    for (const Entity* e : Impacts())
        if (e->activeSelf() && (e->transform().position() - wall->point).magnitude() < 1e-3f)
            shownAtTheWall = shownAtTheWall || e->Get<ParticleSystem>()->particleCount() > 0;
    EXPECT_TRUE(shownAtTheWall);
}

TEST_F(ImpactReuseTest, MoreHitsAtOnceThanTheRingHoldsPlaceItsOldestAgain) {
    configure = [](NewWeapon& w) {
        w.BulletImpact = content::kBulletImpactTemplate;
        w.IsRifle = false;
        w.IsShotgun = true;
        w.Pellets = static_cast<int>(ImpactRing::kCopies) + 8;
        w.hipfire_error = 0.01f;
        w.FireRate = 0.1f;
    };
    SpawnArmed(90);
    Target("Wall", 6.0f, "Wall", 4.0f);
    Tap(kFire);
    EXPECT_EQ(Impacts().size(), ImpactRing::kCopies);
    EXPECT_EQ(Showing(), static_cast<int>(ImpactRing::kCopies));
    const std::size_t entities = engine.scene().EntityCount();
    Run(10);
    Tap(kFire);
    EXPECT_EQ(engine.scene().EntityCount(), entities);
    EXPECT_EQ(Showing(), static_cast<int>(ImpactRing::kCopies));
}

// Between two shots the scene changes around a piece the first shot hit; the second shot must
// damage what the piece belongs to now, as a search of its parents would find it.
struct PieceChange {
    const char* name;
    std::function<void(Scene&, Entity& piece, Entity& first, Entity& second)> change;
    int takerAfter;  // 0 none, 1 the first enemy, 2 the second
};

class PieceOwnerTest : public CombatTest, public ::testing::WithParamInterface<PieceChange> {};

TEST_P(PieceOwnerTest, TheSecondShotDamagesWhatThePieceBelongsToNow) {
    configure = Steady;
    NewWeapon& gun = SpawnArmed();
    // The second enemy holds the first, as an outer body holds a limb's own health.
    Entity& second = engine.scene().CreateEntity("Second");
    TestEnemyHealth& outer = second.Add<TestEnemyHealth>();
    Entity& first = engine.scene().CreateEntity("First", &second.transform());
    TestEnemyHealth& inner = first.Add<TestEnemyHealth>();
    Entity& piece = Target("Piece", 5.0f, "enemyragdoll");
    piece.transform().SetParent(&first.transform(), true);
    Entity& elsewhere = engine.scene().CreateEntity("Elsewhere");
    elsewhere.Add<TestEnemyHealth>();
    Tap(kFire);
    ASSERT_EQ(inner.taken.size(), 1u);
    ASSERT_TRUE(outer.taken.empty());
    GetParam().change(engine.scene(), piece, first, elsewhere);
    Run(20);  // past the fire rate; the change's destroys have happened
    const TestEnemyHealth* innerAlive = first.Get<TestEnemyHealth>();
    if (innerAlive != nullptr) inner.taken.clear();
    Tap(kFire);
    ASSERT_EQ(gun.currentammo, 28);
    const std::size_t innerTook = innerAlive != nullptr ? inner.taken.size() : 0u;
    const std::size_t elsewhereTook = elsewhere.Get<TestEnemyHealth>()->taken.size();
    EXPECT_EQ(innerTook, GetParam().takerAfter == 1 ? 1u : 0u);
    EXPECT_EQ(elsewhereTook, GetParam().takerAfter == 2 ? 1u : 0u);
    EXPECT_EQ(outer.taken.size(), std::string_view(GetParam().name) == "its own health removed" ? 1u : 0u)
        << "the holder's health is the nearest once the limb's own is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PieceOwnerTest,
    ::testing::Values(
        PieceChange{"nothing", [](Scene&, Entity&, Entity&, Entity&) {}, 1},
        PieceChange{"moved to another enemy",
                    [](Scene&, Entity& piece, Entity&, Entity& other) { piece.transform().SetParent(&other.transform(), true); },
                    2},
        PieceChange{"its own health removed",
                    [](Scene& scene, Entity&, Entity& first, Entity&) { scene.Destroy(*first.Get<TestEnemyHealth>()); },
                    0},
        PieceChange{"let go of",
                    [](Scene&, Entity& piece, Entity&, Entity&) { piece.transform().SetParent(nullptr, true); }, 0}),
    [](const ::testing::TestParamInfo<PieceChange>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
}  // namespace vl::testing
