// Saving a player's edits of a template's copy back to its file, without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "support/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/templates/TemplateEdits.h"
#include "platform/templates/TemplateFile.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

struct TunedGun : Component {
    VL_COMPONENT(TunedGun)
public:
    int damage = 10;
    float rate = 0.5f;
    Ref<Entity> muzzle;
};
VL_FIELDS(TunedGun, damage, rate, muzzle)

void BuildRifle(Entity& root) {
    // Barrel gets two children so that a test can move the muzzle reference from Tip to Side.
    Entity& barrel = root.scene().CreateEntity("Barrel", &root.transform());
    barrel.Add<TunedGun>();
    root.scene().CreateEntity("Tip", &barrel.transform());
    root.scene().CreateEntity("Side", &barrel.transform());
}

// Sets rate and muzzle but not damage, so a save has to replace one member and add another.
constexpr const char* kRifle = R"({
  "base": "RifleBase",
  "note": "kept as written",
  "components": {
    "Barrel/TunedGun": {"rate": 0.25, "muzzle": "Barrel/Tip"}
  }
})";

class TemplateEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = temp_.path();
        path_ = (folder_ / "Rifle.json").string();
        std::ofstream(path_) << kRifle;
        // The base is registered before the folder is read, since Rifle.json names it.
        engine_.templates().Register("RifleBase", BuildRifle);
        LogCapture quiet;  // "note" is an unknown member: one warning, not this test's subject
        ASSERT_EQ(TemplateFiles::RegisterFolder(engine_.templates(), folder_.string()), 1);
    }

    std::string FileText() const {
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The name must be one listed in VL_FIELDS, because the result of FindField is dereferenced
    // unchecked.
    static const FieldInfo& Field(const char* name) { return *TunedGun::StaticType().FindField(name); }

    Engine engine_;
    test::TempFolder temp_;
    fs::path folder_;
    std::string path_;
};

TEST_F(TemplateEditsTest, ChangedFieldsAreWrittenBackAndTheNextCopyHasThem) {
    Entity* copy = Spawn("Rifle");
    // A second copy of the same template, edited and noted in the same log, to show that Save
    // keeps to the copy it is given.
    Entity* other = Spawn("Rifle");
    ASSERT_NE(copy, nullptr);
    Entity& barrel = copy->transform().Find("Barrel")->entity();
    TunedGun& gun = *barrel.Get<TunedGun>();
    EXPECT_EQ(gun.muzzle.Get(), &copy->transform().Find("Barrel/Tip")->entity());
    TemplateEditLog edits;
    gun.damage = 42;
    edits.Note(gun, Field("damage"));
    gun.muzzle = copy->transform().Find("Barrel/Side")->entity();
    edits.Note(gun, Field("muzzle"));
    edits.Note(gun, Field("damage"));  // noted twice, written once
    other->transform().Find("Barrel")->entity().Get<TunedGun>()->rate = 9.0f;
    edits.Note(*other->transform().Find("Barrel")->entity().Get<TunedGun>(), Field("rate"));  // another copy

    std::string message;
    // Passes the barrel, not the root: any entity inside the copy leads to its file.
    ASSERT_TRUE(edits.Save(barrel, engine_.templates(), message)) << message;
    // Four notes come down to two fields: damage was noted twice, and rate belongs to the other
    // copy.
    EXPECT_EQ(message, path_ + ": saved 2 fields");
    const auto saved = nlohmann::ordered_json::parse(FileText());
    EXPECT_EQ(saved["note"], "kept as written");
    const auto& fields = saved["components"]["Barrel/TunedGun"];
    // rate keeps the file's 0.25, not the other copy's 9; muzzle is replaced in its place, and
    // damage, new to the file, goes last.
    EXPECT_EQ(fields.dump(), R"({"rate":0.25,"muzzle":"Barrel/Side","damage":42})");  // written order kept

    // The folder is not registered again, so Save itself must have brought the registered template
    // up to date.
    Entity* next = Spawn("Rifle");
    ASSERT_NE(next, nullptr);
    const TunedGun& fresh = *next->transform().Find("Barrel")->entity().Get<TunedGun>();
    EXPECT_EQ(fresh.damage, 42);
    EXPECT_EQ(fresh.rate, 0.25f);
    EXPECT_EQ(fresh.muzzle.Get(), &next->transform().Find("Barrel/Side")->entity());
    EXPECT_FALSE(edits.Save(barrel, engine_.templates(), message));  // saved edits are done with
    EXPECT_EQ(message, path_ + ": nothing changed");
}

TEST_F(TemplateEditsTest, AFileThatNoLongerReadsIsLeftAsItWas) {
    Entity* copy = Spawn("Rifle");
    ASSERT_NE(copy, nullptr);
    TunedGun& gun = *copy->transform().Find("Barrel")->entity().Get<TunedGun>();
    TemplateEditLog edits;
    gun.damage = 3;
    edits.Note(gun, Field("damage"));
    // A cut-off object, valid JSON that is not an object, and 40 nested arrays. The file is
    // replaced after the copy was spawned, so only the save meets the broken text.
    for (const std::string& broken : {std::string("{\"base\": \"RifleBase\", "), std::string("[1, 2]"),
                                     std::string(40, '[') + std::string(40, ']')}) {
        std::ofstream(path_, std::ios::trunc) << broken;
        std::string message;
        EXPECT_FALSE(edits.Save(*copy, engine_.templates(), message)) << broken;
        EXPECT_NE(message.find("not saved"), std::string::npos) << message;
        EXPECT_EQ(FileText(), broken);
    }
}

TEST_F(TemplateEditsTest, OnlyCopiesOfTemplateFilesCanBeSaved) {
    // Spawned straight from the code-built base, so there is no file to save to, although the base
    // also underlies Rifle.json.
    Entity* codeCopy = Spawn("RifleBase");
    ASSERT_NE(codeCopy, nullptr);
    TemplateEditLog edits;
    TunedGun& gun = *codeCopy->transform().Find("Barrel")->entity().Get<TunedGun>();
    edits.Note(gun, Field("damage"));
    std::string message;
    EXPECT_FALSE(edits.Save(gun.entity(), engine_.templates(), message));
    EXPECT_EQ(message, "'Barrel' is not part of a copy of a template file");
    EXPECT_EQ(FileText(), kRifle);
}

}  // namespace
}  // namespace vl
