#include <functional>
#include <string>
#include <vector>

#include "TraversalFixture.h"
#include "content/CourseScene.h"
#include "flow/LevelFinish.h"
#include "flow/Levelmanager.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputSource.h"
#include "support/MoveLog.h"

namespace vl::testing {
namespace {

// The course input run through the engine loop: each move's flag is recorded the frame it comes on, and
// the run must hold every move of the route in order and end in the route's finish.
TEST_F(TraversalTest, CourseRunCompletesTheRouteWithEveryMoveInOrder) {
    content::RegisterCourseScene(engine);
    ASSERT_TRUE(engine.LoadNow(content::kCourseSceneName));
    InputScriptResult loaded =
        InputScript::LoadFile(std::string(VL_TEST_SOURCE_DIR) + "/src/content/course/course-run.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const ScriptedInputSource input(std::move(loaded.script));
    player = engine.scene().Find("Player");
    ASSERT_NE(player, nullptr);
    c = player->Get<RigidbodyFirstPersonController>();
    Entity* finishObject = engine.scene().Find("RouteFinish");
    ASSERT_NE(finishObject, nullptr);
    const LevelFinish& finish = *finishObject->Get<LevelFinish>();
    ParkourPlayer& p = parkour();
    const BezierSpline* jumpPadSpline = p.JumppadSpline.Get();

    test::MoveLog moves({
        {"vault", [&] { return c->IsVaulting; }},
        {"climb", [&] { return c->IsClimbing; }},
        {"ladder", [&] { return c->IsLaddering; }},
        {"jump pad", [&] { return p.isparkour && p.currentspline.Get() == jumpPadSpline; }},
        {"side bar", [&] { return p.isparkour && (p.isrightbar || p.isleftbar); }},
        {"monkey bars", [&] { return c->IsMonkeyBarring; }},
        {"zipline", [&] { return c->IsZiplining; }},
        {"wall run", [&] { return c->IsWallrunning; }},
        {"slide", [&] { return c->IsSliding; }},
        {"roll", [&] { return c->IsRolling; }},
    });
    float rollZ = 0.0f;
    int ladderFrames = 0;
    for (int frame = 0; frame < 2100 && !finish.playerEntered(); ++frame) {
        Run(1);
        if (c->IsLaddering) ++ladderFrames;
        const char* started = moves.Sample();
        if (started != nullptr && std::string(started) == "roll") rollZ = position().z;
    }
    const std::string trace = moves.Trace();
    // Every move of the route, in its order (a move may come back, as the climb off the ladder does).
    EXPECT_TRUE(moves.WentInOrder()) << "moves: " << trace;
    // The tall ladder is a few seconds' climb, not a long stare at the rungs.
    EXPECT_NEAR(static_cast<float>(ladderFrames) * kFrame, 3.0f, 0.5f) << ladderFrames << " frames on the ladder";
    // The roll is the landing at the foot of the drop, not a stumble on the way.
    EXPECT_GT(rollZ, 160.0f) << trace;
    EXPECT_TRUE(finish.playerEntered()) << "ended at " << position().z << "; moves: " << trace;
    EXPECT_NEAR(position().z, finishObject->transform().position().z, 3.5f);
}

}  // namespace
}  // namespace vl::testing
