/*
 * Checks that a component's fields and operations can be reached by name through its TypeInfo. Two
 * test components declare their members with the VL_ macros, and FastTuning derives from Tuning so
 * that lookups have a base to fall back on. Each test adds one to a new engine, works on it
 * through strings, and then looks at the real member to see the effect. FieldToJson turns the same
 * field entries into text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestUtil.h"

namespace vl {
namespace {

using test::kFrame;

enum class Mode { Walk, Run };

// The defaults double as test data for the JSON test, so changing one means changing its expected
// text too.
struct Tuning : Component {
    VL_COMPONENT(Tuning)
public:
    bool onOff = true;
    int count = 3;
    float speed = 0.1f;
    double precise = 1.0 / 3.0;
    std::string label = "say \"hi\"\n";
    Vector2 stick{1.5f, -2.0f};
    Vector3 offset{0.0f, 1.0f, 1e-7f};
    Quaternion turn;
    Color tint{1.0f, 0.5f, 0.25f, 1.0f};
    Mode mode = Mode::Run;
    std::vector<int> list;
    // The last* members hold what an operation was passed. They are not registered as fields.
    float lastArg = 0.0f;
    int lastInt = 0;
    std::string lastText;

    void Reset() { count = 0; }
    void SetSpeed(float v) { lastArg = v; }
    void SetCount(int v) { lastInt = v; }
    void Say(const std::string& text) { lastText = text; }
};
// Registration covers the vector as well, though it can be printed but not read through As.
VL_FIELDS(Tuning, onOff, count, speed, precise, label, stick, offset, turn, tint, mode, list)
VL_OPERATIONS(Tuning, Reset, SetSpeed, SetCount, Say)

struct FastTuning : Tuning {
    VL_COMPONENT_DERIVED(FastTuning, Tuning)
public:
    float boost = 2.0f;
    void Boost() { boost *= 2.0f; }
};
VL_FIELDS(FastTuning, boost)
VL_OPERATIONS(FastTuning, Boost)

TEST(Reflection, FieldsAreSetAndReadByName) {
    Engine engine;
    Tuning& t = engine.scene().CreateEntity("a").Add<Tuning>();
    const TypeInfo& type = t.GetType();
    EXPECT_EQ(type.Name(), "Tuning");
    ASSERT_NE(type.FindField("speed"), nullptr);
    *type.FindField("speed")->As<float>(t) = 7.5f;
    EXPECT_EQ(t.speed, 7.5f);
    *type.FindField("offset")->As<Vector3>(t) = {1, 2, 3};
    EXPECT_EQ(t.offset.z, 3.0f);
    EXPECT_EQ(type.FindField("speed")->As<int>(t), nullptr);  // wrong kind reads as null
    // A vector has its own kind, Array, yet As still gives null for it, even with the exact vector
    // type. Reading or writing elements is not possible this way.
    EXPECT_EQ(type.FindField("list")->kind, FieldKind::Array);
    EXPECT_EQ(type.FindField("list")->As<std::vector<int>>(t), nullptr);
    EXPECT_EQ(type.FindField("mode")->kind, FieldKind::Int);
    EXPECT_EQ(type.FindField("missing"), nullptr);
}

TEST(Reflection, FieldToJsonFormatting) {
    Engine engine;
    Tuning& t = engine.scene().CreateEntity("a").Add<Tuning>();
    const TypeInfo& type = t.GetType();
    struct Case {
        const char* field;
        const char* json;
    };
    // Each row is the default of one field. The empty vector prints as [], the enum as its number
    // (Run is 1), and the default quaternion as the identity with w last.
    const Case cases[] = {
        {"onOff", "true"},
        {"count", "3"},
        {"speed", "0.1"},  // shortest form that reads back as the same float
        {"precise", "0.3333333333333333"},
        {"label", R"("say \"hi\"\u000a")"},
        {"stick", "[1.5,-2]"},
        {"offset", "[0,1,1e-07]"},
        {"turn", "[0,0,0,1]"},
        {"tint", "[1,0.5,0.25,1]"},
        {"mode", "1"},
        {"list", "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldToJson(*type.FindField(c.field), t), c.json) << c.field;
    // NaN can't be written in JSON, so null stands in for it.
    t.speed = std::nanf("");
    EXPECT_EQ(FieldToJson(*type.FindField("speed"), t), "null");
}

TEST(Reflection, OperationsCalledByNameWithArguments) {
    Engine engine;
    Tuning& t = engine.scene().CreateEntity("a").Add<Tuning>();
    EXPECT_TRUE(t.CallOperation("Reset"));
    EXPECT_EQ(t.count, 0);
    // All three values are filled in once and the operation's parameter type picks which is used,
    // so SetCount sees 9 and never the 2.5.
    OperationArg arg;
    arg.floatValue = 2.5f;
    arg.intValue = 9;
    arg.stringValue = "go";
    EXPECT_TRUE(t.CallOperation("SetSpeed", arg));
    EXPECT_TRUE(t.CallOperation("SetCount", arg));
    EXPECT_TRUE(t.CallOperation("Say", arg));
    EXPECT_EQ(t.lastArg, 2.5f);
    EXPECT_EQ(t.lastInt, 9);
    EXPECT_EQ(t.lastText, "go");
}

// Lookups on the derived type reach base members, both fields and operations, while the base knows
// nothing of boost. The write to speed goes through a base field entry on a FastTuning object and
// must hit the right member.
TEST(Reflection, DerivedTypesInheritFieldsAndOperations) {
    Engine engine;
    FastTuning& f = engine.scene().CreateEntity("a").Add<FastTuning>();
    const TypeInfo& type = f.GetType();
    EXPECT_EQ(type.Name(), "FastTuning");
    EXPECT_EQ(type.Base(), &Tuning::StaticType());
    ASSERT_NE(type.FindField("speed"), nullptr);
    *type.FindField("speed")->As<float>(f) = 4.0f;
    EXPECT_EQ(f.speed, 4.0f);
    EXPECT_EQ(*type.FindField("boost")->As<float>(f), 2.0f);
    EXPECT_EQ(Tuning::StaticType().FindField("boost"), nullptr);  // not the other way round
    EXPECT_TRUE(f.CallOperation("Reset"));
    EXPECT_EQ(f.count, 0);
    // The call waits for the next frame even with no delay, then doubles boost from 2 to 4 once.
    ASSERT_TRUE(f.Schedule("Boost", 0.0f));
    engine.Frame(kFrame);
    EXPECT_EQ(f.boost, 4.0f);
}

}  // namespace
}  // namespace vl
