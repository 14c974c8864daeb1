// Component types by name: factories, registration, and references and arrays in traces.
#include <gtest/gtest.h>

#include "CoreTestUtil.h"

namespace vl {
namespace {

// Its fields cover a number, an array, a reference to an entity and a reference to a component,
// here of its own type.
struct Crate : Component {
    VL_COMPONENT(Crate)
public:
    int coins = 5;
    std::vector<float> weights{0.5f, 2.0f};
    Ref<Entity> lid;
    Ref<Crate> twin;
};
VL_FIELDS(Crate, coins, weights, lid, twin)

// Needs an argument, so it has no factory.
struct Tagged : Component {
    VL_COMPONENT(Tagged)
public:
    explicit Tagged(int id) : id_(id) {}

private:
    int id_;
};
VL_TYPE(Tagged)

TEST(ComponentTypes, RegisteredTypesAreFoundAndMadeByName) {
    Engine engine;
    Entity& e = engine.scene().CreateEntity("box");
    const TypeInfo* crate = ComponentTypes::Find("Crate");
    // Compares addresses: the registry hands back the type's one static description, not a copy.
    ASSERT_EQ(crate, &Crate::StaticType());
    Component* made = e.AddByType(*crate);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(e.Get<Crate>(), made);
    EXPECT_EQ(e.Get<Crate>()->coins, 5);

    const TypeInfo* tagged = ComponentTypes::Find("Tagged");
    ASSERT_NE(tagged, nullptr);
    // The type can still be found by name; only creating it is ruled out, and trying returns null
    // and logs the type and entity names.
    EXPECT_FALSE(tagged->CanCreate());
    LogCapture log;
    EXPECT_EQ(e.AddByType(*tagged), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("'Tagged' cannot be added to 'box' without arguments"));
    EXPECT_EQ(ComponentTypes::Find("Nothing"), nullptr);
}

TEST(ComponentTypes, TwoTypesOfOneNameAreFoundAsNeither) {
    // Static because the registry keeps the address, as the first Find shows, and outlives this
    // test.
    static TypeInfo first("Twice");
    static TypeInfo second("Twice");
    ComponentTypes::Add(first);
    // Adding the same object again is harmless. The name becomes ambiguous only when a different
    // object claims it, and from then on Find returns null rather than picking one.
    ComponentTypes::Add(first);
    EXPECT_EQ(ComponentTypes::Find("Twice"), &first);
    ComponentTypes::Add(second);
    EXPECT_EQ(ComponentTypes::Find("Twice"), nullptr);
    EXPECT_TRUE(ComponentTypes::IsAmbiguous("Twice"));
}

TEST(Reflection, ReferencesAndArraysPrintAsPathsAndLists) {
    Engine engine;
    Entity& root = engine.scene().CreateEntity("Box");
    Entity& lid = engine.scene().CreateEntity("Lid", &root.transform());
    Crate& crate = root.Add<Crate>();
    const TypeInfo& type = Crate::StaticType();
    EXPECT_EQ(type.FindField("lid")->kind, FieldKind::Reference);
    EXPECT_EQ(type.FindField("twin")->reference->target, &Crate::StaticType());
    EXPECT_EQ(FieldToJson(*type.FindField("weights"), crate), "[0.5,2]");
    EXPECT_EQ(FieldToJson(*type.FindField("lid"), crate), "null");
    crate.lid = lid;
    // A component may refer to itself. It prints as the path of the entity that holds it, so the
    // twin shows as "Box", while the lid shows its path from the root.
    crate.twin = crate;
    EXPECT_EQ(FieldToJson(*type.FindField("lid"), crate), "\"Box/Lid\"");
    EXPECT_EQ(FieldToJson(*type.FindField("twin"), crate), "\"Box\"");
    // The reference notices that its target is gone and prints as null again, as it did before it
    // was set.
    DestroyNow(lid);
    EXPECT_EQ(FieldToJson(*type.FindField("lid"), crate), "null");
}

}  // namespace
}  // namespace vl
