/*
 * Runs one component for ten frames and checks that its frame tick ran every time and that an
 * operation scheduled by name for 0.05 s fired exactly once.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace vl {
namespace {

class Counter : public Component {
    VL_COMPONENT(Counter)
public:
    int frames = 0;
    int fired = 0;
    void OnFrame() override { ++frames; }
    void Fire() { ++fired; }
};
VL_FIELDS(Counter, frames, fired)
VL_OPERATIONS(Counter, Fire)

TEST(Smoke, FrameTicksRun) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("a");
    Counter& c = e.Add<Counter>();
    c.Schedule("Fire", 0.05f);
    engine.RunFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(c.frames, 10);
    EXPECT_EQ(c.fired, 1);
}

}  // namespace
}  // namespace vl
