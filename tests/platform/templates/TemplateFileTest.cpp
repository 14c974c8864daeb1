// Template files read through reflection: an enemy-like variant over a base built in code, its
// references resolved inside each copy, and every kind of bad field or file logged and skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/templates/TemplateFile.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

// Checks how JSON files become templates that Spawn can copy, and what is logged when a file or
// field is wrong. BuildMercenary makes the base tree in code; a test writes files into the
// fixture's folder, calls RegisterFolder and spawns the result. Mistakes visible in the file
// itself are expected as warnings at registration, while paths that name nothing are expected at
// the first Spawn, when there is a tree to search. Good fields beside a bad one must still arrive.
struct VariantGun : Component {
    VL_COMPONENT(VariantGun)
public:
    int damage = 10;
    Vector2 spread{1.0f, 1.0f};
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Entity> muzzle;
};
VL_FIELDS(VariantGun, damage, spread, tint, muzzle)

struct VariantBrain : Component {
    VL_COMPONENT(VariantBrain)
public:
    // These defaults differ from the values in kFastMercenary, so a field the file failed to set
    // shows up in the test.
    float speed = 2.0f;
    double reaction = 0.5;
    bool canShoot = true;
    std::string voice = "grunt";
    Quaternion aim;
    std::vector<Vector3> patrol;
    std::vector<std::string> barks;
    // Files give references as child paths; this one must lead to an entity that has a VariantGun,
    // while the eyes accept any entity.
    Ref<VariantGun> gun;
    std::vector<Ref<Entity>> eyes;
};
// Members in a file are matched against these names; "sped" matches none and is skipped with a
// warning.
VL_FIELDS(VariantBrain, speed, reaction, canShoot, voice, aim, patrol, barks, gun, eyes)

// Not on the base: a file adds it by name.
struct VariantLoot : Component {
    VL_COMPONENT(VariantLoot)
public:
    int money = 0;
};
VL_FIELDS(VariantLoot, money)

void BuildMercenary(Entity& root) {
    Scene& scene = root.scene();
    VariantBrain& brain = root.Add<VariantBrain>();
    Entity& gun = scene.CreateEntity("Gun", &root.transform());
    // Set in code so that a file with a wrong path can be seen to clear an existing reference.
    brain.gun = gun.Add<VariantGun>();
    scene.CreateEntity("Muzzle", &gun.transform());
    scene.CreateEntity("Head", &root.transform());
}

class TemplateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = temp_.path();
        // Only the base is registered here. Each test writes its files first and then calls
        // RegisterFolder itself.
        engine_.templates().Register("Mercenary", BuildMercenary);
    }

    // The file name without ".json" becomes the template's name. The full path is returned because
    // warnings begin with it.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = folder_ / (name + ".json");
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Returns how many templates were registered, so files that were refused are not in the count.
    int RegisterFolder() { return TemplateFiles::RegisterFolder(engine_.templates(), folder_.string()); }

    Engine engine_;
    test::TempFolder temp_;
    fs::path folder_;
};

// A bare type name as key means a component on the root; "Gun/VariantGun" means the VariantGun on
// the child Gun. VariantLoot is not on the base, so naming it adds it.
constexpr const char* kFastMercenary = R"({
  "base": "Mercenary",
  "components": {
    "VariantBrain": {
      "speed": 4.5, "reaction": 0.125, "canShoot": false, "voice": "hiss",
      "aim": [0, 90, 0],
      "patrol": [[0, 0, 0], [10, 0, 5]],
      "barks": ["there!", "reloading"],
      "gun": "Gun",
      "eyes": ["Head", ""]
    },
    "Gun/VariantGun": {"damage": 25, "spread": [0.5, 2], "tint": [1, 0, 0], "muzzle": "Gun/Muzzle"},
    "VariantLoot": {"money": 40}
  }
})";

TEST_F(TemplateFileTest, VariantSetsFieldsByNameOnItsBase) {
    Write("FastMercenary", kFastMercenary);
    // Stands before registration so that the check for no lines covers both reading the file and
    // building the copy.
    LogCapture log;
    EXPECT_EQ(RegisterFolder(), 1);
    Entity* e = Spawn("FastMercenary", {1, 0, 0});
    ASSERT_NE(e, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    const VariantBrain* brain = e->Get<VariantBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->speed, 4.5f);
    EXPECT_EQ(brain->reaction, 0.125);
    EXPECT_FALSE(brain->canShoot);
    EXPECT_EQ(brain->voice, "hiss");
    // Three numbers for a quaternion are Euler angles; four would be x, y, z, w. A turn about y
    // alone leaves x and z at zero, so only y and w are compared.
    const Quaternion expected = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(brain->aim.y, expected.y, 1e-6f);
    EXPECT_NEAR(brain->aim.w, expected.w, 1e-6f);
    ASSERT_EQ(brain->patrol.size(), 2u);
    EXPECT_EQ(brain->patrol[1].z, 5.0f);
    EXPECT_EQ(brain->barks, (std::vector<std::string>{"there!", "reloading"}));
    const VariantGun* gun = e->transform().Find("Gun")->entity().Get<VariantGun>();
    EXPECT_EQ(gun->damage, 25);
    EXPECT_EQ(gun->spread.y, 2.0f);
    EXPECT_EQ(gun->tint.g, 0.0f);
    EXPECT_EQ(gun->tint.a, 1.0f);  // alpha defaults to opaque
    ASSERT_NE(e->Get<VariantLoot>(), nullptr);
    EXPECT_EQ(e->Get<VariantLoot>()->money, 40);
    EXPECT_EQ(e->templateName(), "FastMercenary");
}

TEST_F(TemplateFileTest, ReferencesResolveInsideEachCopy) {
    Write("FastMercenary", kFastMercenary);
    ASSERT_EQ(RegisterFolder(), 1);
    Entity* a = Spawn("FastMercenary");
    Entity* b = Spawn("FastMercenary");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each reference is compared with what Find gives in the same copy; one shared between copies
    // would fail for at least one of them.
    for (Entity* e : {a, b}) {
        const VariantBrain& brain = *e->Get<VariantBrain>();
        Entity& gunEntity = e->transform().Find("Gun")->entity();
        EXPECT_EQ(brain.gun.Get(), gunEntity.Get<VariantGun>());
        ASSERT_EQ(brain.eyes.size(), 2u);
        EXPECT_EQ(brain.eyes[0].Get(), &e->transform().Find("Head")->entity());
        EXPECT_EQ(brain.eyes[1].Get(), e);  // "" is the root
        EXPECT_EQ(gunEntity.Get<VariantGun>()->muzzle.Get(), &e->transform().Find("Gun/Muzzle")->entity());
    }
    // Field values belong to the copy, so changing one leaves its sibling at the file's 4.5.
    a->Get<VariantBrain>()->speed = 1.0f;
    EXPECT_EQ(b->Get<VariantBrain>()->speed, 4.5f);
}

TEST_F(TemplateFileTest, VariantOfAVariantRegistersWhateverTheFileOrder) {
    // "A..." lists before "Fast...", so its base is not registered yet when it is first read.
    Write("AFasterMercenary", R"({"base": "FastMercenary", "components": {"VariantBrain": {"speed": 9}}})");
    Write("FastMercenary", kFastMercenary);
    EXPECT_EQ(RegisterFolder(), 2);
    Entity* e = Spawn("AFasterMercenary");
    ASSERT_NE(e, nullptr);
    // speed comes from the nearest file, and voice, which that file does not mention, from the
    // variant between it and the base.
    EXPECT_EQ(e->Get<VariantBrain>()->speed, 9.0f);
    EXPECT_EQ(e->Get<VariantBrain>()->voice, "hiss");
}

struct BadField {
    const char* components;  // the "components" member of a file whose other field is good
    const char* warning;     // part of the one warning it gives
};

TEST_F(TemplateFileTest, BadFieldsWarnOnceNamingFileAndFieldAndTheRestIsBuilt) {
    // 1e39 is valid JSON but beyond the largest float, about 3.4e38, and 3000000000 is beyond a
    // 32-bit int's 2147483647; both are refused, not clamped. In the patrol case one bad element,
    // counted from 0, rejects the whole list.
    const BadField cases[] = {
        {R"("VariantBrain": {"sped": 3})", "VariantBrain.sped: unknown field; skipped"},
        {R"("VariantBrian": {"speed": 3})", "VariantBrian: unknown component type; skipped"},
        {R"("VariantBrain": {"canShoot": "no"})", "VariantBrain.canShoot: expected true or false, got string \"no\""},
        {R"("VariantBrain": {"speed": "fast"})", "VariantBrain.speed: expected a finite number"},
        {R"("VariantBrain": {"speed": 1e39})", "VariantBrain.speed: expected a finite number"},
        {R"("Gun/VariantGun": {"damage": 2.5})", "Gun/VariantGun.damage: expected a whole number"},
        {R"("Gun/VariantGun": {"damage": 3000000000})", "Gun/VariantGun.damage: expected a whole number"},
        {R"("Gun/VariantGun": {"spread": [1, 2, 3]})", "Gun/VariantGun.spread: expected [x, y]"},
        {R"("VariantBrain": {"aim": [0, 0, 0, 0]})", "VariantBrain.aim: expected [x, y, z, w]"},
        {R"("VariantBrain": {"patrol": [[0, 0, 0], [1, "a", 2]]})", "VariantBrain.patrol: element 1: expected [x, y, z]"},
        {R"("VariantBrain": {"barks": "there!"})", "VariantBrain.barks: expected an array of a string"},
        {R"("VariantBrain": {"gun": 3})", "VariantBrain.gun: expected a path below the template root"},
        {R"("VariantBrain": 7)", "VariantBrain: expected an object of field values"},
    };
    for (const BadField& c : cases) {
        // Joins the bad entry with a good one on Head, which must be built in every round.
        const std::string text = std::string(R"({"base": "Mercenary", "components": {)") + c.components +
                                 R"(, "Head/VariantLoot": {"money": 77}}})";
        // Every round overwrites the same file and registers "Odd" again, so registering a file
        // template a second time has to succeed.
        const std::string path = Write("Odd", text);
        LogCapture log;
        ASSERT_EQ(RegisterFolder(), 1) << c.components;
        ASSERT_EQ(log.Lines().size(), 1u) << c.components;
        // The line must start with the file's path, and the next check finds the field and the
        // reason somewhere after it.
        EXPECT_EQ(log.Lines()[0].text.rfind("Templates: " + path + ": ", 0), 0u) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.warning), std::string::npos) << log.Lines()[0].text;
        Entity* e = Spawn("Odd");
        ASSERT_NE(e, nullptr) << c.components;
        EXPECT_EQ(e->Get<VariantBrain>()->speed, 2.0f) << c.components;  // the base's value stays
        ASSERT_NE(e->transform().Find("Head")->entity().Get<VariantLoot>(), nullptr) << c.components;
        EXPECT_EQ(e->transform().Find("Head")->entity().Get<VariantLoot>()->money, 77) << c.components;
        EXPECT_EQ(log.Lines().size(), 1u) << c.components;  // building adds nothing
        DestroyNow(*e);
    }
}

TEST_F(TemplateFileTest, PathsThatNameNothingWarnOnFirstCopyOnlyAndLeaveTheReferenceEmpty) {
    const std::string path = Write("Lost", R"({"base": "Mercenary", "components": {
        "VariantBrain": {"gun": "Head", "eyes": ["Head", "Tail"]},
        "Arm/VariantGun": {"damage": 1},
        "Gun/VariantGun": {"muzzle": "Gun/Nozzle", "damage": 5}}})");
    ASSERT_EQ(RegisterFolder(), 1);
    // Starts after registration, so the four lines counted below come from building the first
    // copy.
    LogCapture log;
    Entity* first = Spawn("Lost");
    ASSERT_NE(first, nullptr);
    // Head exists but carries no VariantGun, so the path is found and the type is still wrong.
    EXPECT_TRUE(log.ContainsSubstring("VariantBrain.gun: \"Head\" names nothing of that type in the copy"));
    EXPECT_TRUE(log.ContainsSubstring("VariantBrain.eyes: \"Tail\" names nothing"));
    EXPECT_TRUE(log.ContainsSubstring("Arm/VariantGun: no child \"Arm\" in the copy; skipped"));
    EXPECT_TRUE(log.ContainsSubstring("Gun/VariantGun.muzzle: \"Gun/Nozzle\" names nothing"));
    EXPECT_EQ(log.Lines().size(), 4u);
    const VariantBrain& brain = *first->Get<VariantBrain>();
    EXPECT_FALSE(brain.gun);  // cleared, not left pointing at the base's gun
    // The unresolved element keeps its place as an empty reference, so the later elements of a
    // list would not shift.
    ASSERT_EQ(brain.eyes.size(), 2u);
    EXPECT_TRUE(brain.eyes[0]);
    EXPECT_FALSE(brain.eyes[1]);
    // The bad muzzle path in the same component does not stop damage from being set.
    EXPECT_EQ(first->transform().Find("Gun")->entity().Get<VariantGun>()->damage, 5);
    // Cleared so that the second copy is judged alone: it has the same bad paths but must not
    // repeat the warnings.
    log.Clear();
    ASSERT_NE(Spawn("Lost"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

struct BadFile {
    const char* name;
    // A std::string because the deep and huge texts are put together at run time.
    std::string text;
    const char* warning;
};

TEST_F(TemplateFileTest, FilesThatCannotBeBuiltWarnOnceAndRegisterNothing) {
    // About 200,000 bytes, well below the size limit, so it is the nesting that gets this file
    // refused.
    const std::string deep = R"({"base": "Mercenary", "components": {"VariantBrain": {"barks": )" +
                             std::string(100000, '[') + std::string(100000, ']') + "}}}";
    // 2 << 20 is 2097152 characters, twice the 1048576 bytes allowed.
    const std::string huge = R"({"base": "Mercenary", "components": {"VariantBrain": {"voice": ")" +
                             std::string(2 << 20, 'a') + "\"}}}";
    // The text of "Broken" is 37 characters long, so the error is reported at column 38, just past
    // its end. -1e999 does not fit even a double and fails in the parser, unlike 1e39 above, which
    // parses and is refused by the float field.
    const BadFile cases[] = {
        {"NoBase", R"({"components": {"VariantBrain": {"speed": 3}}})", "no \"base\" template named; not registered"},
        {"Ghost", R"({"base": "Phantom", "components": {}})", "unknown base template \"Phantom\"; not registered"},
        {"Selfish", R"({"base": "Selfish"})", "its base \"Selfish\" leads back to itself; not registered"},
        {"Mercenary", R"({"base": "Mercenary"})", "a template named \"Mercenary\" is built in code"},
        {"Broken", R"({"base": "Mercenary", "components": {)", "line 1, column 38: syntax error"},
        {"NotNumber", R"({"base": "Mercenary", "components": {"VariantBrain": {"speed": NaN}}})", "syntax error"},
        {"Infinite", R"({"base": "Mercenary", "components": {"VariantBrain": {"speed": -1e999}}})", "number overflow"},
        {"List", R"([1, 2])", "expected an object with \"base\" and \"components\", got array [1,2]"},
        {"Deep", deep, "nested deeper than 16 levels; not read"},
        {"Huge", huge, "bytes, more than the 1048576 this file may have; not read"},
    };
    for (const BadFile& c : cases) {
        // Empties the folder so that each round sees just its own bad file and Good.json.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Write(c.name, c.text);
        Write("Good", R"({"base": "Mercenary", "components": {"VariantBrain": {"speed": 3}}})");
        LogCapture log;
        // The one template registered is Good: a bad file does not stop the others in its folder.
        EXPECT_EQ(RegisterFolder(), 1) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].text.find(c.warning), std::string::npos) << log.Lines()[0].text;
        // The warning for a long file must quote no more than a short piece of it.
        EXPECT_LT(log.Lines()[0].text.size(), 300u) << c.name;  // never the whole file
        // Mercenary is left out because the base built in code keeps that name, so Find still
        // succeeds.
        if (std::string(c.name) != "Mercenary") {
            EXPECT_FALSE(engine_.templates().Find(c.name)) << c.name;
        }
        EXPECT_NE(Spawn("Good"), nullptr) << c.name;
    }
}

TEST_F(TemplateFileTest, TwoFilesWhoseBasesLeadToEachOtherAreNotRegistered) {
    Write("Ping", R"({"base": "Pong"})");
    Write("Pong", R"({"base": "Ping"})");
    LogCapture log;
    EXPECT_EQ(RegisterFolder(), 0);
    // Checks Ping's line in full. With two lines in total, the other is left for Pong, so each
    // file of the loop is reported once.
    EXPECT_EQ(log.Count("Templates: " + (folder_ / "Ping.json").string() +
                        ": its base \"Pong\" leads back to itself; not registered"),
              1);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(TemplateFileTest, UnreadableEntriesAreSkippedWithOneLine) {
    // A folder whose name looks like a template file.
    fs::create_directories(folder_ / "Folder.json");
    Write("Good", R"({"base": "Mercenary"})");
    LogCapture log;
    EXPECT_EQ(RegisterFolder(), 1);  // the listing skips folders
    EXPECT_TRUE(log.Lines().empty());
    TemplateSource source;
    // Asked for directly, the same folder is an error, unlike in the listing. It and the missing
    // file log one line each, which makes the two counted below.
    EXPECT_FALSE(TemplateFiles::ReadSource((folder_ / "Folder.json").string(), source));
    EXPECT_FALSE(TemplateFiles::ReadSource((folder_ / "Missing.json").string(), source));
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace vl
