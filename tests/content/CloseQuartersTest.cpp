// A close fighter from the real templates charging a player who stands his ground and looks at it:
// it lands its blows, yet no part of its body or weapon (the zombies' reaching hands, the shovel's
// blade in mid-swing) ever enters the box in front of the eye that holds the camera's near volume
// (where the near plane would cut it open across the view).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/Content.h"
#include "content/PlayerTemplate.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "enemies/EnemyAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewPlayer.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHealth = 1.0e6f;
constexpr float kWidestAspect = 2340.0f / 1080.0f;  // the phone's screen: the widest near plane

void BuildYard(Scene& scene) {
    content::AddSun(scene);
    content::AddBlock(scene, "Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, Color::white());
    Entity* player = Spawn(content::kPlayerTemplateName, {0.0f, 1.05f, 0.0f});
    ASSERT_NE(player, nullptr);
    content::AddRunFlow(scene, player);
    // He holds his ground, so the charge is the enemy's alone.
    player->Get<Rigidbody>()->constraints = RigidbodyConstraints::FreezePositionX |
                                            RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
}

// How far a sphere reaches into the box [-w, w] x [-h, h] x [0, near] in front of the camera (camera
// space, z forward): positive when it overlaps, by that many metres.
float Intrusion(const Camera& camera, const Vector3& centre, float radius) {
    const Transform& eye = camera.transform();
    const Vector3 p = eye.InverseTransformDirection(centre - eye.position());
    const float near = camera.nearClipPlane;
    const float h = near * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float w = h * kWidestAspect;
    const Vector3 closest{std::clamp(p.x, -w, w), std::clamp(p.y, -h, h), std::clamp(p.z, 0.0f, near)};
    return radius - (p - closest).magnitude();
}

// The deepest any drawn part of `body` reaches into the near box: each part as the sphere around its
// primitive's bounds, scaled.
float DeepestIntrusion(const Camera& camera, const Entity& body) {
    std::vector<MeshRenderer*> parts;
    body.GetAllInChildren<MeshRenderer>(parts);
    float deepest = -std::numeric_limits<float>::infinity();
    for (const MeshRenderer* part : parts) {
        const Transform& t = part->transform();
        const MeshData& mesh = PrimitiveMesh(part->mesh);
        const Vector3 half = Vector3::Scale(t.lossyScale(), (mesh.boundsMax - mesh.boundsMin) * 0.5f);
        const Vector3 centre = t.TransformPoint((mesh.boundsMax + mesh.boundsMin) * 0.5f);
        deepest = std::max(deepest, Intrusion(camera, centre, half.magnitude()));
    }
    return deepest;
}

class CloseQuartersTest : public ::testing::TestWithParam<const char*> {
protected:
    CloseQuartersTest() {
        Prefs::Open(scratch.path() + "/prefs.db");
        Physics::ResetSettings();
        content::RegisterAll(engine);
        engine.sceneRegistry().Register("Yard", 92, BuildYard);
        engine.LoadNow("Yard");
    }
    ~CloseQuartersTest() override { Prefs::Close(); }

    test::TempFolder scratch;
    Engine engine;
};

TEST_P(CloseQuartersTest, ACloseFighterLandsItsBlowsWithoutEnteringTheCamerasNearVolume) {
    NewPlayer* vitals = Scene::Find<NewPlayer>();
    const Camera* camera = Scene::Find<Camera>();
    ASSERT_NE(vitals, nullptr);
    ASSERT_NE(camera, nullptr);
    vitals->Health = kHealth;
    // Straight ahead of the player, facing him.
    Entity* enemy = Spawn(GetParam(), {0.0f, 0.0f, 8.0f}, Quaternion::Euler(0.0f, 180.0f, 0.0f));
    ASSERT_NE(enemy, nullptr);
    enemy->GetInChildren<EnemyAI>(true)->IsAlerted = true;

    float deepest = -std::numeric_limits<float>::infinity();
    int deepestFrame = -1;
    int blows = 0;
    for (int frame = 0; frame < 900; ++frame) {
        const float before = vitals->Health;
        engine.RunFrames(1, kFrame);
        blows += vitals->Health < before ? 1 : 0;
        const float d = DeepestIntrusion(*camera, *enemy);
        if (d > deepest) {
            deepest = d;
            deepestFrame = frame;
        }
    }
    EXPECT_LE(deepest, 0.0f) << "a part reaches " << deepest << " m into the near volume at frame " << deepestFrame;
    EXPECT_GE(blows, 2) << "its blows must still land";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CloseQuartersTest, ::testing::Values("FastZombie", "Zombie", "ShovelEnemy"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vl
