/*
 * Checks how named animator controllers are registered and looked up. Each engine has its own
 * registry, Current() follows the engine created last and returns to the outer one when that is
 * gone, and an animator picks its controller by name at the moment of SetController.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnimTestUtil.h"
#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Log.h"

namespace vl {
namespace {

// Controllers made here can share a name; the single state's name tells which registration an
// animator got.
AnimatorControllerPtr Controller(const char* name, const char* state) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddLayer("Base").AddState(state);
    return c;
}

TEST(AnimatorControllers, EachEngineOwnsItsOwn) {
    Engine outer;
    AnimatorControllers::Of(outer).Register(Controller("Door", "Shut"));
    {
        Engine inner;
        EXPECT_EQ(AnimatorControllers::Current().Find("Door"), nullptr) << "a second engine starts empty";
        AnimatorControllers::Current().Register(Controller("Door", "Open"));
        Animator& a = inner.scene().CreateEntity("d").Add<Animator>();
        ASSERT_TRUE(a.SetController("Door"));
        EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Open"));
    }
    // The inner engine ended with its block, so this lookup reaches the outer registry, whose
    // "Door" was not overwritten.
    const AnimatorControllerPtr back = AnimatorControllers::Current().Find("Door");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->layers()[0].states[0].name, "Shut");
}

TEST(AnimatorControllers, ReRegisteringReplacesForLaterAnimatorsOnly) {
    Engine engine;
    AnimatorControllers& controllers = AnimatorControllers::Of(engine);
    controllers.Register(Controller("Door", "Shut"));
    Animator& before = engine.scene().CreateEntity("a").Add<Animator>();
    ASSERT_TRUE(before.SetController("Door"));
    controllers.Register(Controller("Door", "Open"));
    controllers.Register(nullptr);  // ignored
    Animator& after = engine.scene().CreateEntity("b").Add<Animator>();
    ASSERT_TRUE(after.SetController("Door"));
    // The earlier animator keeps the controller it was given; replacing the name does not reach
    // back to it.
    EXPECT_TRUE(before.GetCurrentStateInfo(0).IsName("Shut"));
    EXPECT_TRUE(after.GetCurrentStateInfo(0).IsName("Open"));

    LogCapture log;
    EXPECT_FALSE(after.SetController("Window"));
    EXPECT_TRUE(log.ContainsSubstring("no controller named 'Window'"));
}

}  // namespace
}  // namespace vl
