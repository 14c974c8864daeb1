// What registering the game's content sets up: every scene of the scene list under its name and build
// index, and the physics layer matrix.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/PhysicsLayers.h"
#include "flow/SceneList.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace vl {
namespace {

TEST(ContentRegistration, RegistersExactlyTheScenesOfTheSceneList) {
    Engine engine;
    Input::Install(engine);
    content::RegisterAll(engine);
    const auto& registered = engine.sceneRegistry().All();
    EXPECT_EQ(registered.size(), std::size(scenes::kAll));
    for (const scenes::SceneId& id : scenes::kAll) {
        const SceneDefinition* byName = engine.sceneRegistry().Find(id.name);
        ASSERT_NE(byName, nullptr) << id.name;
        EXPECT_EQ(byName->buildIndex, id.buildIndex) << id.name;
    }
    Input::Reset();
}

TEST(ContentRegistration, MonkeyBarsTouchOnlyTheGripSensor) {
    Physics::ResetSettings();
    Engine engine;
    Input::Install(engine);
    content::RegisterAll(engine);
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(content::kMonkeyBarsLayer, layer),
                  layer != content::kMonkeyBarGripLayer)
            << layer;
    Physics::ResetSettings();
    Input::Reset();
}

}  // namespace
}  // namespace vl
