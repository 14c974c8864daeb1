// Enemies built in code with the hierarchy the enemy template has (a root switch with its
// "enemyCheck" sphere; a content object with the behaviour, health, body, capsule, three ragdoll bones
// held by joints, a player sensor and two ray sensors), a hub that knows the player, and a director
// standing in for the open world's. Fighters add what the behaviours reach: a body controller with
// their states, a spine with both muzzles, the close fighters' reach and hit sensors, and a bullet and
// a blast that only record themselves.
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
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BallSocketJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SphereCollider.h"
#include "player/combat/Bullet.h"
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
inline constexpr const char* kTestBullet = "TestEnemyBullet";
inline constexpr const char* kTestBlast = "TestBlast";

// The six enemy types, as the spawner sets them.
inline void Pistol(EnemyAI& e) { e.PistolEnemy = true; }
inline void Rifle(EnemyAI& e) { e.RifleEnemy = true; }
inline void Shovel(EnemyAI& e) { e.MeleeEnemy = true; }
inline void Zombie(EnemyAI& e) { e.ZombieEnemy = true; }
inline void FastZombie(EnemyAI& e) { e.FastZombieEnemy = true; }
inline void ExplodingZombie(EnemyAI& e) { e.ZombieExplosionEnemy = true; }

struct FiredShot {
    float time = 0.0f;  // game seconds when it was fired
    Ref<Entity> bullet;
};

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
        Templates::Register(kTestBullet, [this](Entity& e) {
            e.Add<Bullet>().destroyAfter = 1000.0f;  // kept for the tests to look at
            shots.push_back({Time::Now(), &e});
        });
        Templates::Register(kTestBlast, [this](Entity&) { ++blasts; });
        AnimatorControllers::Current().Register(BodyController());  // the type set-up swaps it in by name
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

    // An enemy of the type `type` sets (and tunes) before its first tick, standing at `feet` facing `yaw`
    // degrees, with everything its behaviour reaches; `sight` is its player sensor's reach.
    EnemyAI& Fighter(const Vector3& feet, float yaw, const std::function<void(EnemyAI&)>& type,
                     float sight = 8.0f) {
        EnemyParts p = Enemy(feet, sight, ("Fighter" + std::to_string(fighters++)).c_str());
        p.root->transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        p.body->constraints = RigidbodyConstraints::FreezeRotation;  // lunges and dodges never tip it over
        EnemyAI& ai = *p.ai;
        Entity& spine = Child(p.model->entity(), "Spine", {0.0f, 1.4f, 0.0f});
        ai.spine = &spine;
        ai.muzzle = &Child(spine, "Muzzle", {0.2f, 0.0f, 0.6f});
        ai.rifle_muzzle = &Child(spine, "RifleMuzzle", {0.2f, 0.0f, 0.8f});
        ai.detectClose = &Sensor(*p.content, "Close", 1.6f, {0.0f, 1.0f, 0.0f});
        ai.zombie_detectClose = &Sensor(*p.content, "ZombieClose", 1.6f, {0.0f, 1.0f, 0.0f});
        ai.detectAttack = &Sensor(*p.content, "ShovelHit", 1.0f, {0.0f, 1.0f, 0.9f});
        ai.zombie_detectAttack = &Sensor(*p.content, "Bite", 1.0f, {0.0f, 1.0f, 0.9f});
        ai.detectAttack->entity().SetActive(false);
        ai.zombie_detectAttack->entity().SetActive(false);
        ai.ForwardRay->Obstruction = false;
        ai.StopLookDistance = 40.0f;
        ai.pistolAnim = ai.rifleAnim = ai.meleeAnimator = ai.ZombieNormalAnimator = BodyController()->name();
        ai.bullet = kTestBullet;
        ai.ExplosionGFX = kTestBlast;
        type(ai);
        return ai;
    }
    // The world with a hit marker, the player landed.
    void Arena() {
        World();
        HitMarker();
        Run(20);
    }
    [[nodiscard]] bool HitMarkerFlashed() const {
        return vitals().Hitmarker->GetCurrentStateInfo(0).IsName("Hit");
    }
    static bool Playing(const EnemyAI& e, const char* state) {
        return e.anim->GetCurrentStateInfo(0).IsName(state) || e.anim->GetNextStateInfo(0).IsName(state);
    }
    void PlacePlayer(const Vector3& feet) {
        body().transform().SetPosition(feet + Vector3(0.0f, 1.0f, 0.0f));
        body().SetVelocity({});
    }
    [[nodiscard]] Vector3 PlayerFeet() const {
        return player->transform().position() - Vector3(0.0f, 1.0f, 0.0f);
    }

    DetectObstruction& Sensor(Entity& parent, const char* name, float radius, const Vector3& local) {
        Entity& e = Child(parent, name, local);
        SphereCollider& volume = e.Add<SphereCollider>();
        volume.isTrigger = true;
        volume.radius = radius;
        DetectObstruction& d = e.Add<DetectObstruction>();
        d.ObjectTagName = "Player";
        return d;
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
    std::vector<FiredShot> shots;
    int blasts = 0;
    int fighters = 0;
};

}  // namespace vl::testing
