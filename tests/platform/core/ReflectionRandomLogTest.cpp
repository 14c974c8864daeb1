/*
 * Checks three separate parts of the core: components described at run time by name, the shared
 * random generator, and log capture, plus which engine counts as current. The reflection tests
 * build a component in a fresh engine, fetch its TypeInfo, then read, write, print or call its
 * members through strings and compare with the real members. The random tests share one static
 * generator, so each puts it in a known state first, by seeding it, by setting its state directly
 * or by constructing an engine. The last two tests rely on scopes: an inner capture or engine ends
 * at its closing brace, and the outer one must carry on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestUtil.h"
#include "platform/core/Random.h"

namespace vl {
namespace {

using test::kFrame;

enum class Mode { Walk, Run };

// Carries one field of each kind the tests cover. The defaults matter, because the JSON test
// compares them as text.
struct Tuning : Component {
    VL_COMPONENT(Tuning)
public:
    bool onOff = true;
    int count = 3;
    float speed = 0.1f;
    double precise = 1.0 / 3.0;
    // Quotes and a newline are in the default so that printing it has something to escape.
    std::string label = "say \"hi\"\n";
    Vector2 stick{1.5f, -2.0f};
    // The tiny z forces exponent notation when the vector is printed.
    Vector3 offset{0.0f, 1.0f, 1e-7f};
    Quaternion turn;
    Color tint{1.0f, 0.5f, 0.25f, 1.0f};
    Mode mode = Mode::Run;
    std::vector<int> list;
    // This and the next two members record what the operations received. They are left out of
    // VL_FIELDS, so they are checked directly and not by name.
    float lastArg = 0.0f;
    int lastInt = 0;
    std::string lastText;

    void Reset() { count = 0; }
    void SetSpeed(float v) { lastArg = v; }
    void SetCount(int v) { lastInt = v; }
    void Say(const std::string& text) { lastText = text; }
};
// A member can be found by name only if it is listed here. The list names even the vector, which
// no typed read can reach.
VL_FIELDS(Tuning, onOff, count, speed, precise, label, stick, offset, turn, tint, mode, list)
VL_OPERATIONS(Tuning, Reset, SetSpeed, SetCount, Say)

struct FastTuning : Tuning {
    VL_COMPONENT_DERIVED(FastTuning, Tuning)
public:
    float boost = 2.0f;
    void Boost() { boost *= 2.0f; }
};
// Only the added field is listed; the ones from Tuning are found through the base type.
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
    // The vector is registered, so the lookup succeeds, but its kind is Other and As gives null
    // even when asked for the exact type.
    EXPECT_EQ(type.FindField("list")->kind, FieldKind::Other);
    EXPECT_EQ(type.FindField("list")->As<std::vector<int>>(t), nullptr);
    // An enum field is handled as an Int, which is why Mode::Run prints as 1 further down.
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
        {"list", "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldToJson(*type.FindField(c.field), t), c.json) << c.field;
    // JSON has no way to write NaN, so the field must fall back to null to keep the output valid.
    t.speed = std::nanf("");
    EXPECT_EQ(FieldToJson(*type.FindField("speed"), t), "null");
}

TEST(Reflection, OperationsCalledByNameWithArguments) {
    Engine engine;
    Tuning& t = engine.scene().CreateEntity("a").Add<Tuning>();
    EXPECT_TRUE(t.CallOperation("Reset"));
    EXPECT_EQ(t.count, 0);
    // One argument object carries a float, an int and a string at once. Each operation takes the
    // value that matches its parameter type, so the same object gives 2.5 to SetSpeed, 9 to
    // SetCount and "go" to Say.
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

TEST(Reflection, DerivedTypesInheritFieldsAndOperations) {
    Engine engine;
    FastTuning& f = engine.scene().CreateEntity("a").Add<FastTuning>();
    const TypeInfo& type = f.GetType();
    EXPECT_EQ(type.Name(), "FastTuning");
    // Types are compared by address, which works because StaticType returns the same object each
    // time.
    EXPECT_EQ(type.Base(), &Tuning::StaticType());
    ASSERT_NE(type.FindField("speed"), nullptr);
    *type.FindField("speed")->As<float>(f) = 4.0f;
    EXPECT_EQ(f.speed, 4.0f);
    EXPECT_EQ(*type.FindField("boost")->As<float>(f), 2.0f);
    EXPECT_EQ(Tuning::StaticType().FindField("boost"), nullptr);  // not the other way round
    EXPECT_TRUE(f.CallOperation("Reset"));
    EXPECT_EQ(f.count, 0);
    // Scheduling also goes by operation name. A delay of zero leaves the call to the next frame,
    // and 2 * 2 = 4 shows that Boost ran exactly once.
    ASSERT_TRUE(f.Schedule("Boost", 0.0f));
    engine.Frame(kFrame);
    EXPECT_EQ(f.boost, 4.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random::SetSeed(42);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0.0f, 100.0f));
    Random::SetSeed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0.0f, 100.0f), first[static_cast<size_t>(i)]);
    Random::SetSeed(43);
    // Another seed may repeat a value by chance, so up to two matches in 20 are accepted.
    int same = 0;
    for (int i = 0; i < 20; ++i) same += Random::Range(0.0f, 100.0f) == first[static_cast<size_t>(i)] ? 1 : 0;
    EXPECT_LT(same, 3);
    // The state can be saved and restored.
    const Random::State saved = Random::GetState();
    const int a = Random::Range(0, 1000);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

TEST(Random, RealRangeStaysWithinInclusiveBounds) {
    Random::SetSeed(1);
    // Besides plain ranges, this covers reversed ends, equal ends, and a range near 1e6 where
    // neighbouring floats are 0.0625 apart, so rounding could easily step over an end.
    const float bounds[][2] = {{0.1f, 0.3f}, {-5.0f, 5.0f}, {3.0f, -3.0f}, {2.0f, 2.0f}, {1e6f, 1e6f + 1.0f}};
    for (const auto& b : bounds) {
        // The ends may come in either order, so they are sorted before comparing.
        const float lo = std::fmin(b[0], b[1]);
        const float hi = std::fmax(b[0], b[1]);
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(b[0], b[1]);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    // Both start at the opposite end, so the draws have to pull them apart. With 20000 draws about
    // 20 are expected below 0.001 and as many above 0.999.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

// A generator state whose next raw output is all ones (bits 41..58 set, no output rotation).
constexpr std::uint64_t kStateForMaxOutput = ((1ULL << 59U) - 1U) & ~((1ULL << 41U) - 1U);

// Forces the two extreme draws and checks that they land exactly on the ends. A draw of 0 gives
// the first argument and a draw of 1 the second, even when the first is larger: Range(0.3, 0.1) at
// 0 is 0.3, not 0.1. The state is set again before each call because a draw moves it on. Only the
// state is replaced; the increment stays as it was.
TEST(Random, RealRangeEndsAreExactAndNeverOvershoot) {
    const Random::State saved = Random::GetState();
    Random::SetState({kStateForMaxOutput, saved.increment});
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState({0, saved.increment});
    EXPECT_EQ(Random::Value(), 0.0f);
    // a + (b - a) * 1 rounds past b for these ends.
    Random::SetState({kStateForMaxOutput, saved.increment});
    EXPECT_EQ(Random::Range(-3.2955451f, 5.3645916f), 5.3645916f);
    Random::SetState({kStateForMaxOutput, saved.increment});
    EXPECT_EQ(Random::Range(8.2329483f, -6.04897261f), -6.04897261f);
    Random::SetState({0, saved.increment});
    EXPECT_EQ(Random::Range(0.3f, 0.1f), 0.3f);
    // The generator is shared, so it is handed back as it was found. The checks above are all
    // EXPECT, so a failure still gets here.
    Random::SetState(saved);
}

// The upper end is excluded. Five values over 5000 draws should come up about 1000 times each, so
// 800 leaves room for chance while still catching a skewed result.
TEST(Random, IntRangeIsHalfOpen) {
    Random::SetSeed(3);
    int counts[5] = {};
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++counts[v];
    }
    for (const int c : counts) EXPECT_GT(c, 800);
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2);
    }
    // An empty or reversed range gives back the first argument.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 2), 4);
    for (int i = 0; i < 100; ++i) {
        // The lowest int is written as a subtraction because 2147483648 does not fit an int
        // literal. The width of this range, 4294967295, does not fit an int either, so it must not
        // be computed as one.
        const int v = Random::Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}

// The solid shapes are checked by squared length, which needs no root. Points on the surface get a
// small tolerance, since their length is only 1 up to rounding.
TEST(Random, UnitShapesStayInBounds) {
    Random::SetSeed(5);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::InsideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::OnUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::InsideUnitCircle().sqrMagnitude(), 1.0f);
    }
}

// The first engine is gone before the second is built, so equal draws mean that constructing an
// engine resets the generator.
TEST(Random, EngineStartsFromTheSameSeed) {
    std::vector<int> first;
    {
        Engine engine;
        for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 1000000));
    }
    Engine engine;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0, 1000000), first[static_cast<size_t>(i)]);
}

// A nested capture does not take lines away from the outer one: inner holds only "two", while
// outer holds "one", "two", "one". Contains and Count match whole lines, so "tw" is found only by
// the substring search.
TEST(Log, CaptureRecordsLevelsAndNests) {
    LogCapture outer;
    Log::Info("one");
    {
        LogCapture inner;
        Log::Warn("two");
        EXPECT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, LogLevel::Warn);
    }
    Log::Info("one");
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(outer.Count("one"), 2);
    EXPECT_TRUE(outer.Contains("two"));
    EXPECT_FALSE(outer.Contains("tw"));
    EXPECT_TRUE(outer.ContainsSubstring("tw"));
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}

// The static lookups follow the newest engine, so an entity of the outer scene can't be found
// while inner lives. Destroying inner makes outer current again with its scene intact.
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
