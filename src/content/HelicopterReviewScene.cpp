#include "content/HelicopterReviewScene.h"

#include "content/HelicopterTemplate.h"
#include "content/Palette.h"
#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "enemies/AttackHelicopter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"

namespace vl::content {

namespace {

const Color kBuilding{0.62f, 0.6f, 0.56f, 1.0f};

Entity* Helicopter(const Vector3& at, float yaw, bool airdrop) {
    Entity* e = Spawn(kAttackHelicopterTemplate, at, Quaternion::Euler(0.0f, yaw, 0.0f));
    if (e != nullptr)
        if (AttackHelicopter* heli = e->Get<AttackHelicopter>()) heli->Airdrop = airdrop;
    return e;
}

void BuildHelicopters(Scene& scene) {
    AddSun(scene);
    AddBlock(scene, "Ground", {0.0f, -0.5f, 30.0f}, {200.0f, 1.0f, 200.0f}, palette::kGround, "Wall");
    AddBlock(scene, "BlockLeft", {-22.0f, 6.0f, 40.0f}, {12.0f, 12.0f, 16.0f}, kBuilding, "Wall");
    AddBlock(scene, "BlockRight", {26.0f, 9.0f, 55.0f}, {14.0f, 18.0f, 14.0f}, kBuilding, "Wall");
    AddBlock(scene, "Low", {8.0f, 1.5f, 70.0f}, {20.0f, 3.0f, 8.0f}, palette::kBoundary, "Wall");

    Entity* player = Spawn(kPlayerTemplateName, {0.0f, 1.0f, 0.0f});
    AddRunFlow(scene, player);
    // Coming in to hover before the player, low enough to stay in view, the gunner's door turned to them.
    if (Entity* attack = Helicopter({12.0f, 8.0f, 42.0f}, -90.0f, false))
        if (AttackHelicopter* heli = attack->Get<AttackHelicopter>()) heli->flying_height = 7.0f;
    // A supply run passing high across the view, and its crate already on the way down.
    Helicopter({-60.0f, 30.0f, 70.0f}, 90.0f, true);
    Spawn(kAirDropTemplate, {-7.0f, 16.0f, 20.0f}, Quaternion::Euler(0.0f, 30.0f, 0.0f));
    // A wreck, shot down over the low block.
    if (Entity* wreck = Helicopter({14.0f, 12.0f, 62.0f}, 150.0f, false))
        if (AttackHelicopter* heli = wreck->Get<AttackHelicopter>()) heli->HP = 0.0f;
}

// The open world as Start opens it, and a supply run sent in from ahead of the player: it flies over the
// plaza towards where they stand, a crate from an earlier run already coming down before them.
void BuildCityAirDrop(Engine& engine, Scene& scene) {
    const SceneDefinition* city = engine.sceneRegistry().Find(scenes::kWorld.buildIndex);
    if (city == nullptr || !city->build) return;
    city->build(scene);
    const Entity* player = scene.FindEntity("Player");
    if (player == nullptr) return;
    const Vector3 at = player->transform().position();
    const Vector3 ahead = Vector3{player->transform().forward().x, 0.0f, player->transform().forward().z}.normalized();
    const Vector3 side{ahead.z, 0.0f, -ahead.x};
    Helicopter(at + ahead * 120.0f + side * 12.0f + Vector3{0.0f, 30.0f, 0.0f}, 0.0f, true);
    Spawn(kAirDropTemplate, at + ahead * 14.0f - side * 4.0f + Vector3{0.0f, 12.0f, 0.0f},
          Quaternion::Euler(0.0f, 30.0f, 0.0f));
}

}  // namespace

void RegisterHelicopterReviewScene(Engine& engine) {
    engine.sceneRegistry().Register(kHelicoptersSceneName, kHelicoptersSceneIndex, BuildHelicopters);
    engine.sceneRegistry().Register(kCityAirDropSceneName, scenes::kCityAirDrop.buildIndex,
                                    [&engine](Scene& scene) { BuildCityAirDrop(engine, scene); });
}

}  // namespace vl::content
