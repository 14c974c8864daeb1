/*
 * Builds a fixed yard and sets a handful of projectiles flying in it as the scene is built. The
 * registry is given BuildProjectiles, which places the camera, ground and walls, then passes
 * template names, start points and velocities to Launch. Walls and start points are matched to
 * each other, so moving one means moving the other.
 */
#include "content/ProjectileReviewScene.h"

#include "content/Palette.h"
#include "content/ProjectileTemplates.h"
#include "content/SceneBuilding.h"
#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace vl::content {

namespace {

// A copy of `name` at `at` already moving at `velocity`, as its weapon would have launched it.
void Launch(const char* name, const Vector3& at, const Vector3& velocity) {
    // The copy faces the way it flies. If nothing is spawned, or the copy has no Rigidbody, the
    // launch is skipped without a message.
    const Quaternion heading = Quaternion::LookRotation(velocity);
    if (Entity* e = Spawn(name, at, heading))
        if (Rigidbody* rb = e->Get<Rigidbody>()) rb->SetVelocity(velocity);
}

void BuildProjectiles(Scene& scene) {
    AddSun(scene);
    AddAudioManager(scene);
    Entity& eye = scene.CreateEntity("Camera");
    eye.transform().SetPositionAndRotation({0.0f, 1.7f, -4.0f}, Quaternion::Euler(8.0f, 0.0f, 0.0f));
    eye.Add<Camera>();

    AddBlock(scene, "Ground", {0.0f, -0.5f, 20.0f}, {60.0f, 1.0f, 80.0f}, palette::kGround);
    AddBlock(scene, "BackWall", {0.0f, 3.0f, 34.0f}, {40.0f, 6.0f, 0.5f}, palette::kBoundary, "Wall");
    AddBlock(scene, "SideWall", {-14.0f, 3.0f, 14.0f}, {0.5f, 6.0f, 40.0f}, palette::kBoundary, "Wall");
    AddBlock(scene, "Slab", {3.5f, 0.1f, 8.0f}, {1.5f, 0.2f, 1.5f}, palette::kObstacle, "Wall");
    AddBlock(scene, "AxeWall", {1.5f, 1.5f, 12.0f}, {3.0f, 3.0f, 0.3f}, palette::kBoundary, "Wall");

    // Enemy bullets from 30 m and nearer, passing just beside the camera.
    for (float distance : {34.0f, 24.0f, 14.0f})
        Launch(kEnemyBulletTemplate, {-1.2f + distance * 0.02f, 1.5f, distance}, {-0.5f, 0.0f, -20.0f});
    // The slab's top is at 0.1 + 0.1 = 0.2 m, so the grenade starts 0.4 m above it and heads
    // straight down.
    Launch(kGrenadeTemplate, {3.5f, 0.6f, 8.0f}, {0.0f, -1.0f, 0.0f});
    Launch(kMolotovTemplate, {-3.5f, 0.06f, 9.0f}, {0.0f, 0.0f, 0.0f});
    // The side wall's near face is at x = -13.75, so the flight is 22.75 m, about 1.3 s at 18 m/s.
    Launch(kRocketTemplate, {9.0f, 3.0f, 18.0f}, {-18.0f, 0.0f, 0.0f});
    Launch(kThrowingAxeTemplate, {1.0f, 1.6f, 11.2f}, {0.0f, 0.0f, 8.0f});
}

}  // namespace

void RegisterProjectileReviewScene(Engine& engine) {
    engine.sceneRegistry().Register(kProjectilesSceneName, kProjectilesSceneIndex, BuildProjectiles);
}

}  // namespace vl::content
