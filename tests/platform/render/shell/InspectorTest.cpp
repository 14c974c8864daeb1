/*
 * Checks the inspector's data functions on small scenes, with no window involved. ListTree turns
 * the scene into rows of entity and depth, ListFields gathers a component's registered fields, and
 * EditFloat writes one of them by name. Mover and Runner exist to give it a base and a derived
 * component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/shell/Inspector.h"

namespace vl {
namespace {

class Mover : public Component {
    VL_COMPONENT(Mover)
public:
    float speed = 1.0f;
    // The one field that is not a float, used to show that EditFloat refuses other kinds.
    int laps = 0;
};
VL_FIELDS(Mover, speed, laps)

class Runner : public Mover {
    // Names the base type, which is how the inherited fields can be listed; Runner's own VL_FIELDS
    // adds just stamina.
    VL_COMPONENT_DERIVED(Runner, Mover)
public:
    float stamina = 5.0f;
};
VL_FIELDS(Runner, stamina)

std::vector<std::string> Names(const std::vector<InspectorRow>& rows) {
    std::vector<std::string> out;
    // Two spaces per level make the depth part of the compared string: Brick at depth 2 becomes
    // four spaces and its name.
    for (const InspectorRow& r : rows) out.push_back(std::string(static_cast<size_t>(r.depth) * 2, ' ') + r.entity->name());
    return out;
}

TEST(Inspector, TreeListsEveryEntityUnderItsParentDepthFirst) {
    Engine engine;
    Scene& scene = engine.scene();
    Entity& level = scene.CreateEntity("Level");
    Entity& wall = scene.CreateEntity("Wall", &level.transform());
    scene.CreateEntity("Brick", &wall.transform());
    scene.CreateEntity("Floor", &level.transform());
    Entity& hidden = scene.CreateEntity("Hidden");
    hidden.SetActive(false);  // inactive entities are listed too, so they can be switched back on
    std::vector<InspectorRow> rows;
    Inspector::ListTree(scene, rows);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"Level", "  Wall", "    Brick", "  Floor", "Hidden"}));

    // Takes the child Brick along with it. The rows from the first listing still point at both, so
    // they must not be read again before the next ListTree.
    DestroyNow(wall);
    // Reuses the filled vector, so ListTree has to replace the old rows rather than append to
    // them.
    Inspector::ListTree(scene, rows);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"Level", "  Floor", "Hidden"}));
}

TEST(Inspector, FieldsListBaseTypesFirstAndFloatEditsReachTheComponent) {
    Engine engine;
    Runner& runner = engine.scene().CreateEntity("Player").Add<Runner>();
    std::vector<const FieldInfo*> fields;
    Inspector::ListFields(runner, fields);
    std::vector<std::string> names;
    for (const FieldInfo* f : fields) names.push_back(f->name);
    // The order is part of the check: base before derived, and within a type the order given to
    // VL_FIELDS.
    EXPECT_EQ(names, (std::vector<std::string>{"speed", "laps", "stamina"}));

    EXPECT_TRUE(Inspector::EditFloat(runner, "stamina", 2.5f));
    EXPECT_TRUE(Inspector::EditFloat(runner, "speed", 7.0f));  // inherited
    EXPECT_FLOAT_EQ(runner.stamina, 2.5f);
    EXPECT_FLOAT_EQ(runner.speed, 7.0f);
    // Another kind or an unknown name changes nothing.
    EXPECT_FALSE(Inspector::EditFloat(runner, "laps", 3.0f));
    EXPECT_FALSE(Inspector::EditFloat(runner, "missing", 3.0f));
    // A refused edit must not write a converted value either.
    EXPECT_EQ(runner.laps, 0);
}

}  // namespace
}  // namespace vl
