// Stored preferences (names, types, defaults, list formats) and the settings file "data.json".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "flow/FlowFixture.h"
#include "flow/SaveGame.h"
#include "flow/StoredKeys.h"
#include "platform/core/Log.h"
#include "support/AsUnprivileged.h"
#include "platform/store/Files.h"
#include "platform/store/SaveNotice.h"

namespace vl::testing {
namespace {

using StoredKeysTest = StoreTest;

// Walks the catalogue itself, so a newly added key is covered without touching this test. An entry
// whose type is none of the three falls into the default branch and fails. HasKey must stay false
// as well, so a zero or empty result comes from the default and not from a stored value.
TEST_F(StoredKeysTest, EveryKeyReadsItsTypesDefaultOnAnEmptyStore) {
    for (const keys::KeyInfo& k : keys::Catalogue()) {
        SCOPED_TRACE(std::string(k.name));
        EXPECT_FALSE(Prefs::HasKey(k.name));
        switch (k.type) {
            case PrefType::Int: EXPECT_EQ(Prefs::GetInt(k.name), 0); break;
            case PrefType::Float: EXPECT_EQ(Prefs::GetFloat(k.name), 0.0f); break;
            case PrefType::String: EXPECT_EQ(Prefs::GetString(k.name), ""); break;
            default: ADD_FAILURE() << "key without a type";
        }
    }
}

TEST_F(StoredKeysTest, CatalogueHoldsEachKeyOnceWithItsType) {
    struct Case {
        const char* key;
        PrefType type;
    };
    // A sample of names against their types, not the full catalogue. BestTimeCorridor expects
    // None, the answer for a name that has no type; since the previous test rejects catalogue
    // entries without a type, that name cannot be listed there.
    const Case cases[] = {
        {"Money", PrefType::Int},          {"Gold", PrefType::Int},
        {"P1Ammo", PrefType::Int},         {"SRP1Ammo", PrefType::Int},
        {"KnifeAmmo", PrefType::Int},      {"DrinkAmmo", PrefType::Int},
        {"IsDay", PrefType::Int},          {"CurrentVersion", PrefType::Int},
        {"Demo", PrefType::Int},           {"ResetCorridor", PrefType::Int},
        {"SensX", PrefType::Float},        {"SensY", PrefType::Float},
        {"DayTimer", PrefType::Float},     {"PreviousPosX", PrefType::Float},
        {"NativeHeight", PrefType::Float}, {"PrimaryUnlocked", PrefType::String},
        {"CurrentPrimary", PrefType::String}, {"SecondaryUnlocked", PrefType::String},
        {"HUDLayout", PrefType::String},   {"DefaultHUD", PrefType::String},
        {"LevelEditorFilePath", PrefType::String}, {"Bloom", PrefType::String},
        {"ResolutionSetting", PrefType::String},   {"BestTimeCorridor", PrefType::None},
    };
    for (const Case& c : cases) EXPECT_EQ(keys::TypeOfKey(c.key), c.type) << c.key;
    std::vector<std::string_view> names;
    for (const keys::KeyInfo& k : keys::Catalogue()) names.push_back(k.name);
    // Sorting puts equal names next to each other, which adjacent_find needs because it compares
    // neighbours only.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a key listed twice";
    // The sum is 48. Adding or removing a key means changing this number too, so no key slips in
    // or out unnoticed.
    EXPECT_EQ(names.size(), 15u + 14u + 8u + 11u);
}

TEST_F(StoredKeysTest, AmmunitionKeyIsTheObjectNameFollowedByAmmo) {
    EXPECT_EQ(keys::AmmoKey("P1"), "P1Ammo");
    EXPECT_EQ(keys::AmmoKey("Knife"), keys::KnifeAmmo);
    EXPECT_EQ(keys::AmmoKey("RPG"), keys::RPGAmmo);
    EXPECT_EQ(keys::AmmoKey("ThrowingAxe"), keys::ThrowingAxeAmmo);
}

TEST_F(StoredKeysTest, PrimaryListHasCommasAtBothEndsAndTestsWholeNames) {
    std::string list = Prefs::GetString(keys::PrimaryUnlocked);
    // An empty store yields an empty string, so the caller supplies the starting list itself.
    // Adding AR3 and then R1 has to end at ",P1,AR3,R1,", with one comma between names and one at
    // each end.
    if (list.empty()) list = std::string(keys::kFirstPrimaryUnlocked);
    list = keys::PrimaryListAdd(list, "AR3");
    list = keys::PrimaryListAdd(list, "R1");
    Prefs::SetString(keys::PrimaryUnlocked, list);
    EXPECT_EQ(Prefs::GetString(keys::PrimaryUnlocked), ",P1,AR3,R1,");
    EXPECT_EQ(keys::PrimaryListAdd("", "P1"), ",P1,");
    EXPECT_EQ(keys::PrimaryListAdd(",P1,", "P1"), ",P1,") << "owning a gun twice";

    struct Case {
        const char* name;
        bool owned;
    };
    // The commas on both sides are what make whole-name tests possible. "AR" and "R" occur inside
    // ",AR3," and ",R1," but are not enclosed by commas, so they must not count as owned.
    for (const Case c : {Case{"P1", true}, Case{"AR3", true}, Case{"R1", true}, Case{"AR", false},
                         Case{"R", false}, Case{"P", false}, Case{"SMG1", false}})
        EXPECT_EQ(keys::PrimaryListContains(list, c.name), c.owned) << c.name;
}

// Unlike the primary list, this format has no separator: Knife and then RPG is stored as
// "KnifeRPG", and the borders between names are gone. A new secondary name that occurs inside the
// joined text would therefore be hard to tell from an owned one. The empty name needs its own
// expectation because a plain substring search finds it in any text.
TEST_F(StoredKeysTest, SecondaryListRunsNamesTogetherAndTestsSubstrings) {
    std::string list = keys::SecondaryListAdd(Prefs::GetString(keys::SecondaryUnlocked), "Knife");
    list = keys::SecondaryListAdd(list, "RPG");
    Prefs::SetString(keys::SecondaryUnlocked, list);
    EXPECT_EQ(Prefs::GetString(keys::SecondaryUnlocked), "KnifeRPG");
    EXPECT_TRUE(keys::SecondaryListContains(list, "Knife"));
    EXPECT_TRUE(keys::SecondaryListContains(list, "RPG"));
    EXPECT_FALSE(keys::SecondaryListContains(list, "Bat"));
    EXPECT_FALSE(keys::SecondaryListContains(list, "")) << "an empty name owns nothing";
}

TEST_F(StoredKeysTest, WrittenKeysSurviveReopeningTheStore) {
    Prefs::SetInt(keys::Money, 250);
    Prefs::SetFloat(keys::SensX, 3.0f);
    Prefs::SetString(keys::CurrentPrimary, "AR3");
    Prefs::SetInt(keys::IsDay, keys::FromBool(true));
    // Closing and reopening the store makes the following reads depend on what reached prefs.db
    // rather than on values held in memory.
    Prefs::Close();
    Prefs::Open((folder / "prefs.db").string());
    EXPECT_EQ(Prefs::GetInt(keys::Money), 250);
    EXPECT_EQ(Prefs::GetFloat(keys::SensX), 3.0f);
    EXPECT_EQ(Prefs::GetString(keys::CurrentPrimary), "AR3");
    EXPECT_EQ(Prefs::GetInt(keys::IsDay), 1);
}

using SettingsFileTest = StoreTest;

// The values of a record that no file has changed. The native size is the one expected under this
// fixture's screen, so a test that alters the screen size before a fresh record is made cannot use
// this helper as it stands.
void ExpectFresh(const SaveGame& s) {
    EXPECT_EQ(s.ResolutionSetting, "Med");
    EXPECT_EQ(s.QualitySetting, "High");
    EXPECT_EQ(s.ImageEffects, "No");
    EXPECT_EQ(s.Transparency, 1.0f);
    EXPECT_EQ(s.NativeWidth, 1280);
    EXPECT_EQ(s.NativeHeight, 720);
}

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line-end bytes as given, which the later size and content comparisons rely
    // on. Opening for output also truncates, so each call replaces the earlier content, and the
    // stream is closed on return, before the caller goes on to load the file.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Both ways of getting a record are tried, Instance and then Load, and the file is looked for
// after each, so a default record written as a side effect of reading would show up.
TEST_F(SettingsFileTest, WithoutAFileInstanceIsFreshAndNothingIsWritten) {
    ExpectFresh(SaveGame::Instance());
    EXPECT_FALSE(Files::Exists(DataJson()));
    ExpectFresh(SaveGame::Load());
    EXPECT_FALSE(Files::Exists(DataJson()));
}

TEST_F(SettingsFileTest, SaveWritesSixMembersInOrderOnOneCompactLine) {
    SaveGame& s = SaveGame::Instance();
    s.ResolutionSetting = "Low";
    s.ImageEffects = "Yes";
    s.Transparency = 0.3f;
    ASSERT_TRUE(SaveGame::Save());
    // The whole text is compared, so member order, spacing and number format are all fixed.
    // Transparency 0.3f must appear as 0.3, not as the longer decimal expansion of the float.
    // QualitySetting was not touched and is written with its default. If the file is missing,
    // value_or turns that into an ordinary mismatch.
    EXPECT_EQ(Files::ReadAll(DataJson()).value_or(""),
              R"({"ResolutionSetting":"Low","QualitySetting":"High","ImageEffects":"Yes","Transparency":0.3,)"
              R"("NativeWidth":1280,"NativeHeight":720})");
}

TEST_F(SettingsFileTest, LoadReplacesTheHeldRecordWithTheFile) {
    // 0.25 has an exact binary form, so the value can be compared with plain equality after its
    // trip through text. The later 0.9 exists only in memory and has to be lost when Load runs.
    SaveGame::Instance().Transparency = 0.25f;
    SaveGame::Instance().ResolutionSetting = "High";
    ASSERT_TRUE(SaveGame::Save());
    SaveGame::Instance().Transparency = 0.9f;
    Application::SetScreenSize(640, 360);  // the stored native size wins over the current screen
    const SaveGame& s = SaveGame::Load();
    EXPECT_EQ(s.Transparency, 0.25f);
    EXPECT_EQ(s.ResolutionSetting, "High");
    EXPECT_EQ(s.NativeWidth, 1280);
    // Load fills the one held record in place, so a reference obtained earlier from Instance sees
    // the loaded values too.
    EXPECT_EQ(&s, &SaveGame::Instance());
}

TEST_F(SettingsFileTest, DeletingAllKeysLeavesTheFile) {
    ASSERT_TRUE(SaveGame::Save());
    // The comparison covers the complete content, so DeleteAll may neither remove nor rewrite the
    // settings file. Preferences and this file are separate stores.
    const auto before = Files::ReadAll(DataJson());
    Prefs::SetInt(keys::Money, 5);
    Prefs::DeleteAll();
    EXPECT_EQ(Files::ReadAll(DataJson()), before);
    EXPECT_EQ(Prefs::GetInt(keys::Money), 0);
}

TEST_F(SettingsFileTest, BrokenFilesKeepValidMembersWarnOnceAndStartNormally) {
    struct Case {
        const char* label;
        std::string text;
        // The complete record expected after loading; members the file does not validly supply are
        // expected at their fresh values.
        SaveGame expected;
        bool warns;
    };
    // Starts from a default record and applies the edit, so a case spells out only the members
    // that differ from it.
    auto with = [](auto edit) {
        SaveGame s;
        edit(s);
        return s;
    };
    const std::string valid =
        R"({"ResolutionSetting":"Low","QualitySetting":"Ultra","ImageEffects":"Yes","Transparency":0.5,)"
        R"("NativeWidth":800,"NativeHeight":600})";
    const SaveGame validRecord = with([](SaveGame& s) {
        s.ResolutionSetting = "Low";
        s.QualitySetting = "Ultra";
        s.ImageEffects = "Yes";
        s.Transparency = 0.5f;
        s.NativeWidth = 800;
        s.NativeHeight = 600;
    });
    std::string garbage;
    // Since 37 is odd, the 512 steps produce each byte value exactly twice, in a fixed order. That
    // includes NUL, line breaks and bytes that are not valid UTF-8, and the same garbage comes
    // back on each run.
    for (int i = 0; i < 512; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
    // About 3 MiB of well-formed JSON with a usable "Low" in front. The case still expects a fresh
    // record, so a file of this size is turned down as a whole instead of being read in part.
    const std::string huge = R"({"ResolutionSetting":"Low","Pad":")" + std::string(3u << 20, 'x') + R"("})";
    // Two kinds of damage behave differently. If the text is not a usable object, nothing is
    // taken: the truncated case cuts at 40 bytes, inside the name QualitySetting, and even the
    // complete "Low" before it is dropped. If it parses, each member stands alone: a bad one falls
    // back to its default and valid ones stay. In "wrong types", 1.5 is not whole and -4000000000
    // does not fit 32 bits, yet "Low" is kept. Several bad members still make one warning. Unknown
    // extra members make none.
    const std::vector<Case> cases = {
        {"valid", valid, validRecord, false},
        {"empty", "", SaveGame{}, true},
        {"truncated", valid.substr(0, 40), SaveGame{}, true},
        {"not an object", "[1,2,3]", SaveGame{}, true},
        {"binary garbage", garbage, SaveGame{}, true},
        {"huge", huge, SaveGame{}, true},
        {"deep nesting", R"({"ResolutionSetting":)" + std::string(50000, '[') + std::string(50000, ']') + "}",
         SaveGame{}, true},
        {"extra members kept quiet", R"({"Extra":true,)" + valid.substr(1), validRecord, false},
        {"missing members",
         R"({"ResolutionSetting":"High","Transparency":0.75})",
         with([](SaveGame& s) {
             // The four absent members keep their defaults. Absence alone is enough for the
             // warning, although nothing in this text is malformed.
             s.ResolutionSetting = "High";
             s.Transparency = 0.75f;
         }),
         true},
        {"wrong types",
         R"({"ResolutionSetting":3,"QualitySetting":"Low","ImageEffects":null,"Transparency":"0.5",)"
         R"("NativeWidth":1.5,"NativeHeight":-4000000000})",
         with([](SaveGame& s) { s.QualitySetting = "Low"; }), true},
        {"opacity out of range", R"({"Transparency":7,"NativeWidth":640})",
         with([](SaveGame& s) { s.NativeWidth = 640; }), true},
        {"integer opacity", R"({"ResolutionSetting":"Med","QualitySetting":"High","ImageEffects":"No",)"
                            R"("Transparency":0,"NativeWidth":10,"NativeHeight":20})",
         with([](SaveGame& s) {
             // A JSON integer is accepted for the float member, and 0 belongs to the valid range,
             // while 7 in the case above does not. With the six members present and valid, no
             // warning is expected.
             s.Transparency = 0.0f;
             s.NativeWidth = 10;
             s.NativeHeight = 20;
         }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile(DataJson(), c.text);
        // A new capture for each case, opened after the file is written, so the count below covers
        // this one load.
        LogCapture log;
        const SaveGame& s = SaveGame::Load();
        EXPECT_EQ(s.ResolutionSetting, c.expected.ResolutionSetting);
        EXPECT_EQ(s.QualitySetting, c.expected.QualitySetting);
        EXPECT_EQ(s.ImageEffects, c.expected.ImageEffects);
        EXPECT_EQ(s.Transparency, c.expected.Transparency);
        EXPECT_EQ(s.NativeWidth, c.expected.NativeWidth);
        EXPECT_EQ(s.NativeHeight, c.expected.NativeHeight);
        int warnings = 0;
        for (const LogLine& line : log.Lines()) {
            // Lines of other levels are allowed and do not count towards the limit of one warning.
            if (line.level != LogLevel::Warn) continue;
            ++warnings;
            EXPECT_NE(line.text.find(DataJson()), std::string::npos) << "the warning names the file";
        }
        EXPECT_EQ(warnings, c.warns ? 1 : 0);
        // Compares sizes only, which is enough to notice a repaired or default record written back
        // and keeps the huge cases out of a failure message.
        EXPECT_EQ(Files::ReadAll(DataJson()).value_or("").size(), c.text.size()) << "reading never rewrites";
    }
}

TEST_F(SettingsFileTest, ASaveThatCannotBeWrittenReportsFailureAndKeepsTheRecord) {
    // The data folder's place is taken by a plain file, so nothing can be written below it.
    const std::string blocker = (folder / "blocked").string();
    WriteFile(blocker, "x");
    // A path below a plain file cannot be created by any user, so this failure does not depend on
    // permission bits or on who runs the tests.
    DataFolder::SetRoot(blocker);
    LogCapture log;
    SaveGame::Instance().Transparency = 0.4f;
    EXPECT_FALSE(SaveGame::Save());
    // The second attempt fails for the same cause and must stay silent: the capture is expected to
    // hold one line after both calls, whatever its level.
    EXPECT_FALSE(SaveGame::Save());
    EXPECT_EQ(log.Lines().size(), 1u) << "one cause, one line";
    EXPECT_TRUE(SaveNotice::Raised());
    EXPECT_EQ(SaveGame::Instance().Transparency, 0.4f);
}

// The first change after a start with a file that did not parse must not destroy the only copy.
TEST_F(SettingsFileTest, ACorruptFileIsKeptAsideBeforeTheFirstWrite) {
    // The text breaks off inside a member name, so it does not parse, although "Low" can still be
    // read by eye. That is why the bytes are worth keeping.
    const std::string corrupt = R"({"ResolutionSetting":"Low","Transparen)";
    WriteFile(DataJson(), corrupt);
    (void)SaveGame::Load();
    EXPECT_EQ(Files::ReadAll(DataJson()), corrupt) << "reading changes nothing";
    // Opened after Load, so the warning about the broken file is not part of the count; the single
    // line expected below belongs to the two saves.
    LogCapture log;
    SaveGame::Instance().Transparency = 0.3f;
    ASSERT_TRUE(SaveGame::Save());
    // The second save meets the good file written by the first. It must not put that one aside as
    // well, or the list below would hold two files.
    ASSERT_TRUE(SaveGame::Save());
    const auto aside = Files::List(folder.string(), "data.json.unreadable-*", false);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Files::ReadAll(aside[0]), corrupt);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(SaveGame::Load().Transparency, 0.3f);
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeverOverwritten) {
    struct Case {
        const char* label;
        // True puts a folder where the file belongs; false uses a file whose mode bits are
        // cleared.
        bool folderInItsPlace;
    };
    for (const Case c : {Case{"no read permission", false}, Case{"a folder in its place", true}}) {
        SCOPED_TRACE(c.label);
        // Clears whatever the previous case left at the path, file or folder. The notice is reset
        // with it, so a raised notice can only stem from the current case.
        std::filesystem::remove_all(DataJson());
        SaveNotice::Reset();
        // The child folder serves as a witness: it is looked for at the end, so removing or
        // replacing the folder would be noticed.
        if (c.folderInItsPlace) std::filesystem::create_directories(DataJson() + "/kept");
        else WriteFile(DataJson(), R"({"ResolutionSetting":"High"})");
        ::chmod(folder.c_str(), 0777);
        ::chmod(DataJson().c_str(), c.folderInItsPlace ? 0755 : 0);
        // Mode bits do not hold back a privileged user, who could read the file regardless. The
        // steps that depend on refusal therefore run through AsUnprivileged.
        test::HandOver(folder.string());
        // The callback reports by its return value: empty for success, otherwise a text naming the
        // step that went wrong. Comparing with "" puts that text into the failure message.
        EXPECT_EQ(test::AsUnprivileged([&]() -> std::string {
                      LogCapture log;
                      // Drops the held record, so that Instance has to go back to the unreadable
                      // path. Without it, the "Low" set in the first case could still be there in
                      // the second. The log is already open here, so the one line allowed covers
                      // the load and both saves.
                      SaveGame::Forget();
                      if (SaveGame::Instance().ResolutionSetting != "Med") return "not a fresh record";
                      SaveGame::Instance().ResolutionSetting = "Low";
                      if (SaveGame::Save()) return "reported a refused save as done";
                      (void)SaveGame::Save();
                      if (SaveGame::Instance().ResolutionSetting != "Low") return "the change was lost in memory";
                      if (!SaveNotice::Raised()) return "no notice";
                      return log.Lines().size() == 1 ? "" : std::to_string(log.Lines().size()) + " lines";
                  }),
                  "");
        ::chmod(DataJson().c_str(), 0644);
        if (c.folderInItsPlace) EXPECT_TRUE(std::filesystem::is_directory(DataJson() + "/kept"));
        else EXPECT_EQ(Files::ReadAll(DataJson()), R"({"ResolutionSetting":"High"})");
        // An unreadable file is left where it is, with no copy beside it. This differs from a file
        // that can be read but does not parse, which is put aside before the first write.
        EXPECT_TRUE(Files::List(folder.string(), "data.json.*", false).empty());
    }
}

}  // namespace
}  // namespace vl::testing
