// A tiny arena for the enemy behaviour tests: the movement world's floor and real player with its
// vitals reached through a scene hub, and enemies built the way the enemy template is (switch on the
// root, the content object with behaviour, health, body, sensors and rays), with a test animator
// controller, a bullet that stays where it was fired and a blast effect that only counts itself.
#pragma once

#include <memory>
#include <vector>

#include "enemies/CheckEnable.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyHealth.h"
#include "enemies/RaycastDirection.h"
#include "flow/Levelmanager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Template.h"
#include "platform/physics/SphereCollider.h"
#include "player/combat/Bullet.h"
#include "player/combat/NewPlayer.h"
#include "player/movement/MovementFixture.h"

namespace vl::testing {

inline constexpr const char* kEnemyController = "TestEnemyBody";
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

class EnemyBehaviourTest : public MovementTest {
protected:
    EnemyBehaviourTest() {
        auto body = std::make_shared<AnimatorController>(kEnemyController);
        body->AddParameter("Action", ParameterType::Float);
        AnimatorLayer& base = body->AddLayer("Base");
        for (const char* state : {"Idle", "reload", "hitreaction", "Attack", "Dodge"}) base.AddState(state);
        AnimatorControllers::Current().Register(body);
        auto marker = std::make_shared<AnimatorController>("TestHitMarker");
        AnimatorLayer& flash = marker->AddLayer("Base");
        flash.AddState("Idle");
        flash.AddState("Hit");
        AnimatorControllers::Current().Register(marker);

        Templates::Register(kTestBullet, [this](Entity& e) {
            e.Add<Bullet>().destroyAfter = 1000.0f;  // kept for the tests to look at
            shots.push_back({Time::Now(), &e});
        });
        Templates::Register(kTestBlast, [this](Entity&) { ++blasts; });
    }

    // The player standing at `feet` on the floor, found by enemies through the scene hub.
    void Arena(const Vector3& feet = {0.0f, 0.0f, 0.0f}) {
        Floor();
        SpawnPlayer(feet);
        Entity& hubObject = engine.scene().CreateEntity("Hub");
        Levelmanager& hub = hubObject.Add<Levelmanager>();
        hub.PlayerMovement = player;
        hub.playerRB = &body();
        hub.newplayer = &vitals();
        Entity& marker = engine.scene().CreateEntity("HitMarker");
        vitals().Hitmarker = &marker.Add<Animator>();
        vitals().Hitmarker->SetController("TestHitMarker");
        Run(20);  // landed
    }
    NewPlayer& vitals() const { return *player->Get<NewPlayer>(); }
    [[nodiscard]] bool HitMarkerFlashed() const {
        return vitals().Hitmarker->GetCurrentStateInfo(0).IsName("Hit");
    }

    // An enemy standing at `feet` facing `yaw` degrees, its type chosen and tuned by `type` before its
    // first tick; `sight` is the radius of its player sensor.
    EnemyAI& SpawnEnemy(const Vector3& feet, float yaw, const std::function<void(EnemyAI&)>& type,
                        float sight = 8.0f) {
        Scene& s = engine.scene();
        Entity& root = s.CreateEntity("Enemy" + std::to_string(enemies.size()));
        root.transform().SetPosition(feet);
        root.transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        Entity& content = Child(root, "Content", {});
        content.SetTag("enemy");
        Rigidbody& rb = content.Add<Rigidbody>();
        rb.isKinematic = true;
        rb.constraints = RigidbodyConstraints::FreezeRotation;  // lunges and dodges never tip it over
        CapsuleCollider& capsule = content.Add<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.center = {0.0f, 1.0f, 0.0f};
        EnemyHealth& health = content.Add<EnemyHealth>();
        EnemyAI& ai = content.Add<EnemyAI>();
        health.cc = &capsule;
        health.rb = &rb;
        ai.rb = &rb;
        health.toDisable = &ai;

        Entity& model = Child(content, "Model", {});
        ai.anim = &model.Add<Animator>();
        health.anim = ai.anim;
        Entity& spine = Child(model, "Spine", {0.0f, 1.4f, 0.0f});
        ai.spine = &spine;
        ai.muzzle = &Child(spine, "Muzzle", {0.2f, 0.0f, 0.6f});
        ai.rifle_muzzle = &Child(spine, "RifleMuzzle", {0.2f, 0.0f, 0.8f});

        Entity& ground = Child(content, "GroundRay", {0.0f, 0.5f, 0.0f});
        ground.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
        ai.GroundRay = &ground.Add<RaycastDirection>();
        ai.GroundRay->dist = 1.0f;
        Entity& ahead = Child(content, "ForwardRay", {0.0f, 1.0f, 0.0f});
        ai.ForwardRay = &ahead.Add<RaycastDirection>();
        ai.ForwardRay->dist = 1.0f;
        ai.ForwardRay->Obstruction = false;

        ai.DetectPlayer = &Sensor(content, "Sight", sight, {0.0f, 1.0f, 0.0f});
        ai.detectClose = &Sensor(content, "Close", 1.6f, {0.0f, 1.0f, 0.0f});
        ai.zombie_detectClose = &Sensor(content, "ZombieClose", 1.6f, {0.0f, 1.0f, 0.0f});
        ai.detectAttack = &Sensor(content, "ShovelHit", 1.0f, {0.0f, 1.0f, 0.9f});
        ai.zombie_detectAttack = &Sensor(content, "Bite", 1.0f, {0.0f, 1.0f, 0.9f});
        ai.detectAttack->entity().SetActive(false);
        ai.zombie_detectAttack->entity().SetActive(false);

        CheckEnable& onOff = root.Add<CheckEnable>();
        SphereCollider& check = root.Add<SphereCollider>();
        check.isTrigger = true;
        check.SetEnabled(false);
        root.SetTag("enemyCheck");
        onOff.prefab = &content;
        onOff.cc = &check;

        ai.pistolAnim = ai.rifleAnim = ai.meleeAnimator = ai.ZombieNormalAnimator = kEnemyController;
        ai.bullet = kTestBullet;
        ai.ExplosionGFX = kTestBlast;
        type(ai);
        enemies.emplace_back(ai);
        return ai;
    }

    static EnemyHealth& Health(const EnemyAI& e) { return *e.health; }
    static Animator& Body(const EnemyAI& e) { return *e.anim; }
    static bool Playing(const EnemyAI& e, const char* state) {
        return e.anim->GetCurrentStateInfo(0).IsName(state) || e.anim->GetNextStateInfo(0).IsName(state);
    }
    static Rigidbody& Physical(const EnemyAI& e) { return *e.rb; }
    void PlacePlayer(const Vector3& feet) {
        body().transform().SetPosition(feet + Vector3(0.0f, 1.0f, 0.0f));
        body().SetVelocity({});
    }
    Vector3 PlayerFeet() const { return player->transform().position() - Vector3(0.0f, 1.0f, 0.0f); }

    std::vector<FiredShot> shots;
    int blasts = 0;
    std::vector<Ref<EnemyAI>> enemies;

private:
    Entity& Child(Entity& parent, const std::string& name, const Vector3& local) {
        Entity& e = engine.scene().CreateEntity(name);
        e.transform().SetParent(&parent.transform(), false);
        e.transform().SetLocalPosition(local);
        return e;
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
};

}  // namespace vl::testing
