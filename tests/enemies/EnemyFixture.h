// Enemies built in code with the hierarchy the enemy template has (a root switch with its
// "enemyCheck" sphere; a content object with the behaviour, health, body, capsule, three ragdoll bones
// held by joints, a player sensor and two ray sensors), a hub that knows the player, and a director
// standing in for the open world's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "enemies/RaycastDirection.h"
#include "flow/Levelmanager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BallSocketJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SphereCollider.h"
#include "player/combat/CombatFixture.h"

namespace vl::testing {

inline constexpr int kBoneLayer = 21;        // ragdoll bones: out of sight tests and ground rays
inline constexpr int kEnemyBodyLayer = 22;   // the enemy's own capsule, which its bones never touch
inline constexpr float kHeadHeight = 1.75f;  // m above the enemy's feet
inline constexpr float kHipsHeight = 1.0f;

// The open world's director as the enemies meet it: a count, counters, a clock and the merc drops.
class TestDirector : public SpawnDirector {
    VL_COMPONENT(TestDirector)
public:
    [[nodiscard]] bool IsDay() const override { return day; }
    void SpawnMoneyMercs(const Vector3& position) override { mercDrops.push_back(position); }

    bool day = true;
    std::vector<Vector3> mercDrops;
};

// A zombie's money pickup: remembers what it was made worth.
class TestMoneyDrop : public MoneyDrop {
    VL_COMPONENT(TestMoneyDrop)
public:
    void DropMoney(int amount) override { amounts.push_back(amount); }
    std::vector<int> amounts;
};

inline constexpr const char* kTestMoney = "TestMoney";

// Writes down what an enemy's behaviour sees in each frame tick, as a handler would.
class EnemyProbe : public Component {
    VL_COMPONENT(EnemyProbe)
public:
    Ref<EnemyHealth> health;
    std::vector<bool> sawDecrease, sawHalved;
    void OnFrame() override {
        if (const EnemyHealth* h = health.Get()) {
            sawDecrease.push_back(h->OnHealthDecrease);
            sawHalved.push_back(h->OnHealthHalved);
        }
    }
};

struct EnemyParts {
    Entity* root = nullptr;
    Entity* content = nullptr;
    EnemyAI* ai = nullptr;
    EnemyHealth* health = nullptr;
    CheckEnable* check = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    Rigidbody* hips = nullptr;
    Rigidbody* head = nullptr;
    Rigidbody* leg = nullptr;
    BallSocketJoint* neck = nullptr;
    HingeJoint* knee = nullptr;
    Animator* model = nullptr;
};

class EnemyTest : public CombatTest {
protected:
    EnemyTest() {
        Random::SetSeed(1);
        Physics::IgnoreLayerCollision(kBoneLayer, kEnemyBodyLayer);
        Templates::Register(kTestMoney, [](Entity& e) { e.Add<TestMoneyDrop>(); });
    }

    // The player on the floor at the origin, and the hub that introduces it to the enemies.
    void World(bool withDirector = true) {
        SpawnPlayer();
        Floor();
        Hub(withDirector);
    }
    void Hub(bool withDirector = true) {
        Entity& hubObject = engine.scene().CreateEntity("Levelmanager");
        hub = &hubObject.Add<Levelmanager>();
        hub->PlayerMovement = player;
        hub->playerRB = player->Get<Rigidbody>();
        hub->newplayer = player->GetInChildren<NewPlayer>(true);
        if (withDirector) {
            director = &hubObject.Add<TestDirector>();
            hub->spawnmanager = director;
        }
    }

    // An enemy standing with its feet at `feet`, facing +z; `sensorRadius` is its player sensor's reach.
    EnemyParts Enemy(const Vector3& feet, float sensorRadius = 2.0f, const char* name = "Enemy") {
        EnemyParts p;
        Entity& root = engine.scene().CreateEntity(name);
        root.SetTag("enemyCheck");
        root.transform().SetPosition(feet);
        SphereCollider& check = root.Add<SphereCollider>();
        check.isTrigger = true;
        check.radius = 1.0f;
        p.root = &root;
        p.check = &root.Add<CheckEnable>();
        p.check->cc = &check;

        Entity& content = Child(root, "Body", {});
        content.SetTag("enemy");
        content.SetLayer(kEnemyBodyLayer);
        p.content = &content;
        p.check->prefab = &content;
        p.body = &content.Add<Rigidbody>();
        p.body->isKinematic = true;
        p.body->mass = 70.0f;
        p.body->constraints = RigidbodyConstraints::FreezeRotation;  // a lunge never tips it over
        p.capsule = &content.Add<CapsuleCollider>();
        p.capsule->center = {0.0f, 1.0f, 0.0f};
        p.capsule->radius = 0.4f;
        p.capsule->height = 2.0f;

        Entity& modelObject = Child(content, "Model", {});
        p.model = &modelObject.Add<Animator>(BodyController());
        p.hips = &Bone(content, "Hips", kHipsHeight, "enemyragdoll", {0.4f, 0.5f, 0.3f});
        p.head = &Bone(content, "Head", kHeadHeight, "enemyragdollhead", {0.3f, 0.3f, 0.3f});
        p.leg = &Bone(content, "Leg", 0.45f, "enemyragdoll", {0.2f, 0.7f, 0.2f});
        p.neck = &p.head->entity().Add<BallSocketJoint>();
        p.neck->connectedBody = p.hips;
        p.neck->anchor = {0.0f, -0.2f, 0.0f};
        p.neck->axis = {0.0f, 1.0f, 0.0f};
        p.neck->swingLimit = 40.0f;
        p.neck->twistLimit = 30.0f;
        p.knee = &p.leg->entity().Add<HingeJoint>();
        p.knee->connectedBody = p.hips;
        p.knee->anchor = {0.0f, 0.35f, 0.0f};
        p.knee->useLimits = true;
        p.knee->minAngle = -60.0f;
        p.knee->maxAngle = 60.0f;

        Entity& sensorObject = Child(content, "DetectPlayer", {0.0f, 1.0f, 0.0f});
        DetectObstruction& sensor = sensorObject.Add<DetectObstruction>();
        sensor.ObjectTagName = "Player";
        SphereCollider& reach = sensorObject.Add<SphereCollider>();
        reach.isTrigger = true;
        reach.radius = sensorRadius;

        const LayerMask noBones = ~LayerMask::Of({kBoneLayer});
        RaycastDirection& ground = Child(content, "GroundRay", {0.0f, 0.5f, 0.0f}).Add<RaycastDirection>();
        ground.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
        ground.dist = 1.5f;
        ground.layer = noBones;
        RaycastDirection& forward = Child(content, "ForwardRay", {0.0f, 1.0f, 0.0f}).Add<RaycastDirection>();
        forward.layer = noBones;

        p.health = &content.Add<EnemyHealth>();
        p.ai = &content.Add<EnemyAI>();
        p.ai->rb = p.body;
        p.ai->anim = p.model;
        p.ai->DetectPlayer = &sensor;
        p.ai->GroundRay = &ground;
        p.ai->ForwardRay = &forward;
        p.ai->enemyWallLayer = noBones;
        p.ai->StopLookDistance = 25.0f;
        p.ai->MoneyPrefab = kTestMoney;
        p.health->cc = p.capsule;
        p.health->rb = p.body;
        p.health->anim = p.model;
        p.health->toDisable = p.ai;
        p.health->colliders = {p.hips, p.head, p.leg};
        return p;
    }

    // The body's parameter and states that the behaviours drive; no clips, so no pose.
    static AnimatorControllerPtr BodyController() {
        static const AnimatorControllerPtr controller = [] {
            auto c = std::make_shared<AnimatorController>("TestEnemyBody");
            c->AddParameter("Action", ParameterType::Float);
            AnimatorLayer& layer = c->AddLayer("Base");
            for (const char* state : {"Idle", "reload", "hitreaction", "Attack", "Dodge"})
                layer.AddState(state);
            return AnimatorControllerPtr(c);
        }();
        return controller;
    }

    // A hit-marker animator on the player's vitals, so a flash can be seen as its "Hit" state.
    Animator& HitMarker() {
        auto controller = std::make_shared<AnimatorController>("TestHitMarker");
        AnimatorLayer& layer = controller->AddLayer("Base");
        layer.AddState("Idle");
        layer.AddState("Hit");
        Animator& marker = engine.scene().CreateEntity("HitMarker").Add<Animator>(controller);
        vitals().Hitmarker = &marker;
        return marker;
    }

    Entity& Child(Entity& parent, const char* name, const Vector3& local) {
        Entity& e = engine.scene().CreateEntity(name);
        e.transform().SetParent(&parent.transform(), false);
        e.transform().SetLocalPosition(local);
        return e;
    }
    Rigidbody& Bone(Entity& content, const char* name, float height, const char* tag, const Vector3& size) {
        Entity& e = Child(content, name, {0.0f, height, 0.0f});
        e.SetTag(tag);
        e.SetLayer(kBoneLayer);
        Rigidbody& bone = e.Add<Rigidbody>();
        bone.isKinematic = true;
        bone.mass = 8.0f;
        e.Add<BoxCollider>().size = size;
        return bone;
    }

    Levelmanager* hub = nullptr;
    TestDirector* director = nullptr;
};

}  // namespace vl::testing
