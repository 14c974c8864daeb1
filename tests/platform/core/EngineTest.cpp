#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace vl {
namespace {

TEST(Engines, NewestEngineOwnsTheCurrentScene) {
    Engine outer;
    outer.scene().CreateEntity("outer");
    {
        Engine inner;
        EXPECT_EQ(&Scene::Current(), &inner.scene());
        EXPECT_EQ(&Engine::Current(), &inner);
        EXPECT_EQ(Scene::Find("outer"), nullptr);
    }
    EXPECT_EQ(&Scene::Current(), &outer.scene());
    EXPECT_NE(Scene::Find("outer"), nullptr);
}

}  // namespace
}  // namespace vl
