// What a level's pieces cost per frame, counted instead of timed: the scene ticks only the components
// whose type has per-frame work, so thousands of ropes far from the player add one tick each.
#include "MovementFixture.h"
#include "content/LevelBuilder.h"
#include "content/LevelPieces.h"
#include "flow/LevelFormat.h"

namespace vl::testing {
namespace {

class LevelTickCostTest : public MovementTest {
protected:
    // A floor with the start on it and `ropes` ziplines in a row beyond it.
    void Build(int ropes) {
        level::Document d;
        d.name = "Ropes";
        const auto piece = [&](const char* kind, Vector3 at, Vector3 size) {
            level::Piece p;
            p.kind = kind;
            p.position = at;
            p.scale = size;
            d.pieces.push_back(p);
        };
        piece("Start", {0.0f, 0.0f, -40.0f}, {1.0f, 1.0f, 1.0f});
        piece("Floor", {0.0f, -0.5f, -30.0f}, {40.0f, 1.0f, 40.0f});
        for (int i = 0; i < ropes; ++i) piece("Zipline", {12.0f * static_cast<float>(i), 6.0f, 20.0f}, {1.0f, 1.0f, 1.0f});
        content::RegisterLevelPieces(engine);
        ASSERT_NE(content::BuildLevel(engine.scene(), d).player, nullptr);
        Run(2);  // every piece has had its first tick and laid its segments and poles
    }
};

struct TickCounts {
    size_t components, frame, after, physics;
};

TEST_F(LevelTickCostTest, EachRopeAddsOneFrameTickAndNothingElseHowManyPiecesItLays) {
    const Scene& scene = engine.scene();
    const auto counts = [&] {
        return TickCounts{scene.ComponentCount(), scene.FrameTickedCount(), scene.AfterFrameTickedCount(),
                          scene.PhysicsStepTickedCount()};
    };
    // Every level brings its own player: an empty level twice gives what the player costs.
    Build(0);
    const TickCounts one = counts();
    Build(0);
    const TickCounts two = counts();
    Build(20);
    const TickCounts ropes = counts();
    const auto beyondPlayer = [&](size_t TickCounts::*field) {
        return (ropes.*field - two.*field) - (two.*field - one.*field);
    };
    // A rope lays a dozen segments and two poles, each with colliders and drawings...
    EXPECT_GT(beyondPlayer(&TickCounts::components), 20u * 10u);
    // ...yet only the rope itself has work each frame.
    EXPECT_EQ(beyondPlayer(&TickCounts::frame), 20u);
    EXPECT_EQ(beyondPlayer(&TickCounts::after), 0u);
    EXPECT_EQ(beyondPlayer(&TickCounts::physics), 0u);
}

// A component with no per-frame work of its own, and one that inherits the work of its base.
class Marker : public Component {
    VL_COMPONENT(Marker)
};
class Counter : public Component {
    VL_COMPONENT(Counter)
public:
    void OnFrame() override { ++frames; }
    int frames = 0;
};
class DerivedCounter : public Counter {
    VL_COMPONENT_DERIVED(DerivedCounter, Counter)
};

TEST_F(LevelTickCostTest, AHookInheritedFromABaseStillTicks) {
    Entity& e = engine.scene().CreateEntity("Probe");
    const size_t before = engine.scene().FrameTickedCount();
    e.Add<Marker>();
    DerivedCounter& derived = e.Add<DerivedCounter>();
    EXPECT_EQ(engine.scene().FrameTickedCount() - before, 1u);
    Run(3);
    EXPECT_EQ(derived.frames, 3);
}

}  // namespace
}  // namespace vl::testing
