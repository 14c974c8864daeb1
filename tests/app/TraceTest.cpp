/*
 * Checks the tracer, which binds expressions such as "Rig/Arm/Gauge.level" to a scene and then
 * appends one JSON line per call with the values of that moment. Each test builds a small scene,
 * binds once and compares the whole line, so key order, number format and escaping are all fixed
 * by the expected text. Binding comes first and reports a bad expression through its error string,
 * while an object lost later reads as null. No frames are run, so the values are exactly those the
 * test set.
 */
#include <gtest/gtest.h>

#include "app/Trace.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace vl {
namespace {

// The numbers are exact in binary, so they print short, as 0.5 and 0.25. The quote inside label
// makes the tracer escape a string.
class Gauge : public Component {
    VL_COMPONENT(Gauge)
public:
    float level = 0.5f;
    std::string label = "a\"b";
    Vector3 offset{1.0f, -2.0f, 0.25f};
};

// A derived component, used to show that a path naming Gauge also finds a RedGauge and reads the
// inherited fields.
class RedGauge : public Gauge {
    VL_COMPONENT_DERIVED(RedGauge, Gauge)
public:
    int shade = 3;
};

VL_FIELDS(Gauge, level, label, offset)
VL_FIELDS(RedGauge, shade)

TEST(Tracer, PrintsFieldsTransformMembersAndActivityInOrder) {
    Engine engine;
    Entity& root = engine.scene().CreateEntity("Rig");
    Entity& arm = engine.scene().CreateEntity("Arm", &root.transform());
    root.transform().SetPosition({1.0f, 2.0f, 3.0f});
    // The parent has no rotation or scale, so the traced world position is (1,2,3) + (0,1,0) =
    // (1,3,3); printing the local value would give [0,1,0].
    arm.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The component and its entity are switched off separately, as "enabled" and "active" are
    // separate values, and both must still be traced while off.
    arm.Add<RedGauge>().SetEnabled(false);
    arm.SetActive(false);

    Tracer tracer;
    std::string error;
    const std::vector<std::string> expressions = {"Rig/Arm/RedGauge.shade", "Rig/Arm/Gauge.level", "Rig/Arm/Gauge.label",
                                                  "Rig/Arm/Gauge.offset", "Rig/Arm/Gauge.enabled",
                                                  "Rig/Arm/Transform.position", "Rig/Arm.active", "Rig.active"};
    ASSERT_TRUE(tracer.Bind(engine.scene(), expressions, error)) << error;
    std::string line;
    tracer.AppendLine(7, line);
    EXPECT_EQ(line,
              R"({"frame":7,"Rig/Arm/RedGauge.shade":3,"Rig/Arm/Gauge.level":0.5,"Rig/Arm/Gauge.label":"a\"b",)"
              R"("Rig/Arm/Gauge.offset":[1,-2,0.25],"Rig/Arm/Gauge.enabled":false,"Rig/Arm/Transform.position":[1,3,3],)"
              R"("Rig/Arm.active":false,"Rig.active":true})");
}

TEST(Tracer, ReadsNullWhileTheObjectIsGoneAndFindsItsReplacement) {
    Engine engine;
    Entity* probe = &engine.scene().CreateEntity("Probe");
    probe->Add<Gauge>().level = 1.0f;

    Tracer tracer;
    std::string error;
    const std::vector<std::string> expressions = {"Probe/Gauge.level", "Probe.active", "Probe/Transform.localScale"};
    ASSERT_TRUE(tracer.Bind(engine.scene(), expressions, error)) << error;

    // Appends to a fresh string each time, so the tracer is read again with the bindings made
    // above and no second Bind.
    auto line = [&] {
        std::string out;
        tracer.AppendLine(0, out);
        return out;
    };
    EXPECT_EQ(line(), R"({"frame":0,"Probe/Gauge.level":1,"Probe.active":true,"Probe/Transform.localScale":[1,1,1]})");

    // Only the component goes, so its field turns null while the entity's activity and transform
    // still have values.
    engine.scene().DestroyNow(*probe->Get<Gauge>());
    EXPECT_EQ(line(), R"({"frame":0,"Probe/Gauge.level":null,"Probe.active":true,"Probe/Transform.localScale":[1,1,1]})");

    // Now the entity is gone too, and all three values are null, though their keys stay in the
    // line.
    engine.scene().DestroyNow(*probe);
    EXPECT_EQ(line(), R"({"frame":0,"Probe/Gauge.level":null,"Probe.active":null,"Probe/Transform.localScale":null})");

    // A new object at the same path, here of a derived type, is traced again.
    probe = &engine.scene().CreateEntity("Probe");
    probe->Add<RedGauge>().level = 2.0f;
    EXPECT_EQ(line(), R"({"frame":0,"Probe/Gauge.level":2,"Probe.active":true,"Probe/Transform.localScale":[1,1,1]})");
}

TEST(Tracer, ReadsARigidBodysVelocity) {
    Engine engine;
    Entity& ball = engine.scene().CreateEntity("Ball");
    ball.Add<Rigidbody>().SetVelocity({1.0f, 2.0f, 3.0f});
    ball.Get<Rigidbody>()->useGravity = false;
    Tracer tracer;
    std::string error;
    const std::vector<std::string> expressions = {"Ball/Rigidbody.velocity", "Ball/Rigidbody.angularVelocity"};
    ASSERT_TRUE(tracer.Bind(engine.scene(), expressions, error)) << error;
    std::string line;
    tracer.AppendLine(0, line);
    EXPECT_EQ(line, R"({"frame":0,"Ball/Rigidbody.velocity":[1,2,3],"Ball/Rigidbody.angularVelocity":[0,0,0]})");
    // The component exists here and only the field is wrong, so the message must name both the
    // type and the field.
    const std::vector<std::string> wrong = {"Ball/Rigidbody.speed"};
    EXPECT_FALSE(tracer.Bind(engine.scene(), wrong, error));
    EXPECT_NE(error.find("Rigidbody has no field 'speed'"), std::string::npos) << error;
}

TEST(Tracer, EntityNamesMayLookLikeComponents) {
    Engine engine;
    Entity& holder = engine.scene().CreateEntity("Holder");
    // The child is inactive while its parent is active, so the expected false can only come from
    // the child called Gauge.
    engine.scene().CreateEntity("Gauge", &holder.transform()).SetActive(false);
    holder.Add<Gauge>();

    Tracer tracer;
    std::string error;
    // "Holder/Gauge.active": Gauge has no field "active", so it is the child entity's activity.
    const std::vector<std::string> expressions = {"Holder/Gauge.active", "Holder/Gauge.level"};
    // Both paths begin with "Holder/Gauge", yet one has to end at the child entity and the other
    // at the component on Holder.
    ASSERT_TRUE(tracer.Bind(engine.scene(), expressions, error)) << error;
    std::string out;
    tracer.AppendLine(1, out);
    EXPECT_EQ(out, R"({"frame":1,"Holder/Gauge.active":false,"Holder/Gauge.level":0.5})");
}

}  // namespace
}  // namespace vl
