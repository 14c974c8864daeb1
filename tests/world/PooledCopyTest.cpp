// Pooled copies of the real enemy and pickup templates in a yard of their own, used hard (hurt, killed
// into a ragdoll, collected) and handed out again: each must be the same as a fresh copy of its
// template, in its parts and in how it then behaves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/PickupTemplates.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "flow/Levelmanager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/Prefs.h"
#include "support/TempFolder.h"
#include "world/AmmoBox.h"
#include "world/PoolManager.h"
#include "world/PooledCopy.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 50.0f;
// Within the switch-off distance of the player at the origin, and beyond every sensor's reach.
const Vector3 kSpotA{25.0f, 0.0f, 0.0f};
const Vector3 kSpotB{0.0f, 0.0f, 25.0f};
const Vector3 kSpotC{-25.0f, 0.0f, 0.0f};

// Every part below an enemy's content as it stands: poses, switches, bodies and tags, in build order.
struct Parts {
    std::vector<std::string> names, tags;
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    std::vector<bool> active, enabled, kinematic;
};

Parts PartsOf(const Entity& content) {
    Parts p;
    std::vector<const Entity*> open{&content};
    while (!open.empty()) {
        const Entity* e = open.back();
        open.pop_back();
        p.names.push_back(e->name());
        p.tags.push_back(std::string(e->tag()));
        if (e != &content) {  // the content's own place and switch are the director's to set
            p.positions.push_back(e->transform().localPosition());
            p.rotations.push_back(e->transform().localRotation());
            p.active.push_back(e->activeSelf());
        }
        for (const auto& c : e->components()) {
            if (c->GetType().Name().starts_with("Pooled")) continue;  // the pool's own marks
            p.enabled.push_back(c->enabled());
            if (const auto* body = dynamic_cast<const Rigidbody*>(c.get())) p.kinematic.push_back(body->isKinematic);
        }
        for (const Transform* child : e->transform().children()) open.push_back(&child->entity());
    }
    return p;
}

void ExpectSameParts(const Parts& reused, const Parts& fresh) {
    ASSERT_EQ(reused.names, fresh.names);
    EXPECT_EQ(reused.tags, fresh.tags);
    EXPECT_EQ(reused.active, fresh.active);
    EXPECT_EQ(reused.enabled, fresh.enabled);
    EXPECT_EQ(reused.kinematic, fresh.kinematic);
    for (std::size_t i = 0; i < fresh.positions.size(); ++i) {
        EXPECT_EQ(reused.positions[i], fresh.positions[i]) << reused.names[i + 1];
        EXPECT_EQ(reused.rotations[i], fresh.rotations[i]) << reused.names[i + 1];
    }
}

// The operations waiting on every component of the copy, as "Type.operation".
std::set<std::string> Waiting(const Entity& root) {
    std::set<std::string> ops;
    std::vector<const Entity*> open{&root};
    while (!open.empty()) {
        const Entity* e = open.back();
        open.pop_back();
        for (const auto& c : e->components())
            for (const TypeInfo* t = &c->GetType(); t != nullptr; t = t->Base())
                for (const OperationInfo& op : t->Operations())
                    if (c->IsScheduled(op.name)) ops.insert(t->Name() + "." + op.name);
        for (const Transform* child : e->transform().children()) open.push_back(&child->entity());
    }
    return ops;
}

class ReuseTest : public ::testing::Test {
protected:
    ReuseTest() {
        Prefs::Open(scratch.path() + "/prefs.db");
        content::RegisterAll(engine);
        engine.sceneRegistry().Register("ReuseYard", 79, [this](Scene& scene) {
            content::AddBlock(scene, "Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, Color::white());
            Entity& player = scene.CreateEntity("Player");
            content::AddRunFlow(scene, &player);
            pool = &scene.CreateEntity("Pools").Add<PoolManager>();
        });
        EXPECT_TRUE(engine.LoadNow("ReuseYard"));
        engine.RunFrames(1, kFrame);
    }
    ~ReuseTest() override { Prefs::Close(); }
    void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    Entity& Lend(const char* templateName, const Vector3& at) {
        Entity* copy = pool->ReuseObject(templateName, at, Quaternion::identity(), 0.0f, 0.0f);
        EXPECT_NE(copy, nullptr);
        return *copy;
    }
    static Entity& Content(const Entity& root) { return *root.Get<CheckEnable>()->prefab; }

    test::TempFolder scratch;
    Engine engine;
    PoolManager* pool = nullptr;
};

// Shot to half health, alerted, killed into a ragdoll that falls and lies until its body goes: the
// copy then waits in its pool, and handed out again it is a fresh mercenary in every part and tick.
TEST_F(ReuseTest, AnEnemyKilledAndHandedOutAgainIsAFreshOne) {
    pool->CreatePool("PistolEnemy", 1, [](Entity& copy) { PooledCopy::Prepare(copy); });
    Entity& root = Lend("PistolEnemy", kSpotA);
    EXPECT_FALSE(Content(root).activeSelf()) << "it waits switched off, as a far enemy after its first frame";
    root.Get<CheckEnable>()->Enable();
    Run(0.5f);
    EnemyAI& ai = *Content(root).Get<EnemyAI>();
    EnemyHealth& health = *Content(root).Get<EnemyHealth>();
    ai.IsAlerted = true;
    health.GetDamage(60.0f);
    ASSERT_TRUE(health.halved);
    health.GetDamage(100.0f);
    ASSERT_TRUE(health.Dead);
    const Vector3 boneAtDeath = health.colliders.front()->transform().position();
    Run(1.0f);
    EXPECT_GT((health.colliders.front()->transform().position() - boneAtDeath).magnitude(), 0.05f)
        << "the ragdoll fell";
    Run(4.0f);
    ASSERT_FALSE(root.IsDestroyed());
    EXPECT_FALSE(root.activeSelf()) << "its body gone, it is back in its pool";
    EXPECT_FALSE(root.Get<PooledCopy>()->lent());
    EXPECT_TRUE(Waiting(root).empty()) << "a parked copy keeps nothing waiting";

    ASSERT_EQ(&Lend("PistolEnemy", kSpotB), &root);
    Entity* fresh = Spawn("PistolEnemy", kSpotC);
    ASSERT_NE(fresh, nullptr);
    ExpectSameParts(PartsOf(Content(root)), PartsOf(Content(*fresh)));
    EXPECT_EQ(root.transform().position(), kSpotB);
    EXPECT_EQ(root.tag(), fresh->tag());

    root.Get<CheckEnable>()->Enable();
    Run(1.0f);
    const EnemyAI& freshAi = *Content(*fresh).Get<EnemyAI>();
    const EnemyHealth& freshHealth = *Content(*fresh).Get<EnemyHealth>();
    EXPECT_EQ(health.Health, freshHealth.Health);
    EXPECT_EQ(health.originalHealth, freshHealth.originalHealth);
    EXPECT_FALSE(health.Dead);
    EXPECT_FALSE(health.halved);
    EXPECT_FALSE(ai.IsAlerted);
    EXPECT_FALSE(ai.dead);
    EXPECT_TRUE(ai.enabled());
    EXPECT_TRUE(ai.anim->enabled());
    EXPECT_TRUE(health.cc->enabled());
    for (const Ref<Rigidbody>& bone : health.colliders) EXPECT_TRUE(bone->isKinematic);
    EXPECT_EQ(Waiting(root), Waiting(*fresh));
    EXPECT_TRUE(Waiting(root).count("EnemyAI.CheckLOS")) << Waiting(root).size();
    EXPECT_NEAR(ai.sqrdist, freshAi.sqrdist, 1.0f) << "both stand 25 m from the player";
}

// A collected pickup goes back to its pool; handed out as another kind it shows that kind's look alone
// and pays again.
TEST_F(ReuseTest, ACollectedPickupHandedOutAgainIsAFreshOne) {
    Prefs::SetInt("Money", 0);
    Prefs::SetInt("Gold", 0);
    Entity& player = *Scene::Find<Levelmanager>()->PlayerMovement;
    player.SetTag("Player");
    Collider& touch = player.Add<SphereCollider>();
    // As the director places one: every kind flag said.
    auto placed = [](AmmoBox& box, bool gold, int amount) {
        box.Spawned = true;
        box.IsAmmo = false;
        box.IsGold = gold;
        box.IsMoney = !gold;
        (gold ? box.GoldAmmount : box.MoneyAmmount) = amount;
        box.Spawn();
    };
    auto shown = [](const Entity& pickup) {
        std::set<std::string> looks;
        for (const Transform* child : pickup.transform().children())
            if (child->entity().activeSelf()) looks.insert(child->entity().name());
        return looks;
    };
    pool->CreatePool(content::kAmmoBoxTemplate, 1, [](Entity& copy) { PooledCopy::Prepare(copy); });
    Entity& copy = Lend(content::kAmmoBoxTemplate, kSpotA);
    AmmoBox& box = *copy.Get<AmmoBox>();
    placed(box, false, 7);
    box.OnTriggerEnter(touch);
    Run(0.1f);
    EXPECT_EQ(Prefs::GetInt("Money"), 7);
    ASSERT_FALSE(copy.IsDestroyed());
    EXPECT_FALSE(PooledCopy::InWorld(copy)) << "collected, it is back in its pool";
    EXPECT_LT(copy.transform().position().y, PooledCopy::kStashDepth / 2) << "out of the world";
    EXPECT_TRUE(shown(copy).empty());
    EXPECT_FALSE(copy.Get<PooledCopy>()->lent());

    ASSERT_EQ(&Lend(content::kAmmoBoxTemplate, kSpotB), &copy);
    Entity* fresh = Spawn(content::kAmmoBoxTemplate, kSpotC);
    ASSERT_NE(fresh, nullptr);
    AmmoBox& freshBox = *fresh->Get<AmmoBox>();
    EXPECT_EQ(box.IsAmmo, freshBox.IsAmmo) << "the template's kind and amounts, as on a fresh copy";
    EXPECT_EQ(box.IsMoney, freshBox.IsMoney);
    EXPECT_EQ(box.MoneyAmmount, freshBox.MoneyAmmount);
    placed(box, true, 3);
    placed(freshBox, true, 3);
    EXPECT_EQ(shown(copy), shown(*fresh));
    EXPECT_EQ(shown(copy), (std::set<std::string>{"GoldGFX"}));
    EXPECT_FALSE(box.collected());
    EXPECT_EQ(copy.transform().position(), kSpotB);
    box.OnTriggerEnter(touch);
    Run(0.1f);
    EXPECT_EQ(Prefs::GetInt("Gold"), 3);
    EXPECT_EQ(Prefs::GetInt("Money"), 7);
}

}  // namespace
}  // namespace vl
