/*
 * Checks the list of custom levels against real files in a temporary folder. Each test writes
 * scrambled level files, then enables a browser that takes its folder from the stored settings,
 * lists the level files and makes an entry for each that holds a level. Files and settings must
 * therefore be in place before the browser is enabled. The tests then read back names, indices and
 * positions, and for broken input the log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "flow/CustomLevel.h"
#include "flow/CustomLevelManager.h"
#include "flow/EncryptorDecryptor.h"
#include "flow/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace vl::testing {
namespace {

namespace fs = std::filesystem;

class LevelBrowser : public SettingsTest {
protected:
    LevelBrowser() {
        levels = folder / "levels";
        fs::create_directories(levels);
        Prefs::SetString(keys::CustomLevelFilePath, levels.string());
        // Stands in for the entry prefab. The manager asks for it by this name, and the entry
        // needs a RectTransform to be placed and a Text for its name, which Entries reads back.
        engine.templates().Register("Entry", [](Entity& root) {
            root.Add<RectTransform>();
            Entity& label = root.scene().CreateEntity("Name", &root.transform());
            root.Add<CustomLevel>().levelname = &label.Add<Text>();
        });
    }
    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    CustomLevelManager& Browser() {
        Entity& root = engine.scene().CreateEntity("Browser");
        // The object stays inactive while its fields are filled in, so that enabling it at the end
        // finds the folder mode, prefab, holder and scroll area all set. For a small folder the
        // entries are there as soon as this returns.
        root.SetActive(false);
        auto& m = root.Add<CustomLevelManager>();
        m.CustomLevel = true;
        m.CustomLevelPrefab = "Entry";
        m.customlevelholder = &engine.scene().CreateEntity("Holder", &root.transform());
        m.scrollbar = &engine.scene().CreateEntity("Content", &root.transform()).Add<RectTransform>();
        // The starting height of 500 is what the expected scroll heights build on.
        m.scrollbar->sizeDelta = {0.0f, 500.0f};
        root.SetActive(true);
        return m;
    }
    // A copy of what an entry shows, so that it can be compared without holding on to a component
    // that a later enabling replaces.
    struct Entry {
        std::string name;
        int index;
        Vector2 at;
    };
    // Entities already marked destroyed are left out, so that entries on their way out are not
    // counted along with their replacements.
    std::vector<Entry> Entries(CustomLevelManager& m) {
        std::vector<CustomLevel*> found;
        m.customlevelholder->GetAllInChildren<CustomLevel>(found, true);
        std::vector<Entry> out;
        for (CustomLevel* c : found)
            if (!c->entity().IsDestroyed())
                out.push_back({c->levelname->text, c->levelindex, c->entity().Get<RectTransform>()->anchoredPosition});
        return out;
    }
    static std::string Scramble(const std::string& s) { return EncryptorDecryptor::EncryptDecrypt(s); }

    fs::path levels;
};

TEST_F(LevelBrowser, OnlyTheScrambledLastLineCountsAndItsSecondFieldIsTheName) {
    // The first two lines are plain text and play no part. The newline at the end does not make an
    // empty last line: the scrambled line before it is still the one read, and its field between
    // the two separators is the name.
    Write(levels / "a.clv", "first line\nsecond\n" + Scramble("x#My Level#rest") + "\n");
    auto& m = Browser();
    const auto entries = Entries(m);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "My Level");
}

TEST_F(LevelBrowser, EntriesStand300ApartAndFilesWithoutALevelKeepTheirIndex) {
    Write(levels / "1.clv", Scramble("0#One#c"));
    // Without a separator there is no name and so no entry, yet the file keeps its place in
    // filepaths. That is why "Three" has index 2 although it is the second entry.
    Write(levels / "2.clv", Scramble("no separator"));
    Write(levels / "3.clv", Scramble("#Three"));
    Write(levels / "notes.txt", Scramble("0#Ignored#"));
    auto& m = Browser();
    ASSERT_EQ(m.filepaths.size(), 3u);
    auto entries = Entries(m);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "One");
    EXPECT_EQ(entries[0].index, 0);
    EXPECT_EQ(entries[0].at, (Vector2{2.0f, -188.0f}));
    EXPECT_EQ(entries[1].name, "Three");  // field 0 empty
    EXPECT_EQ(entries[1].index, 2);
    // The position follows the count of entries, not the file index: -188 - 300 = -488, with no
    // gap for the second file.
    EXPECT_EQ(entries[1].at, (Vector2{2.0f, -488.0f}));
    EXPECT_EQ(m.scrollbar->sizeDelta, (Vector2{0.0f, 800.0f}));  // h + 300 (n - 1)

    // Enabled again: the old entries go first, and the grown area is the new start.
    m.entity().SetActive(false);
    // The area is not reset to its first height: it starts from 800 and the two entries add 300
    // again, giving 1100.
    m.entity().SetActive(true);
    Run(1);
    entries = Entries(m);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(m.scrollbar->sizeDelta, (Vector2{0.0f, 1100.0f}));
}

TEST_F(LevelBrowser, SubfoldersAreSearchedAndTheEditorModeUsesItsOwnFolder) {
    Write(levels / "deep" / "er" / "x.clv", Scramble("0#Deep#"));
    const fs::path editor = folder / "editor";
    Write(editor / "e.clv", Scramble("0#Edited#"));
    Prefs::SetString(keys::LevelEditorFilePath, editor.string());
    auto& m = Browser();
    ASSERT_EQ(Entries(m).size(), 1u);
    EXPECT_EQ(Entries(m)[0].name, "Deep");

    auto& both = Browser();
    both.entity().SetActive(false);
    // The folder is chosen on enabling, so the flag is changed while the browser is inactive.
    both.LevelEditor = true;  // both set: the editor folder wins
    both.entity().SetActive(true);
    Run(1);
    ASSERT_EQ(Entries(both).size(), 1u);
    EXPECT_EQ(Entries(both)[0].name, "Edited");
}

TEST_F(LevelBrowser, MissingEmptyAndUnreadableInputsGiveNoEntry) {
    Write(levels / "good.clv", Scramble("0#Good#"));
    Write(levels / "empty.clv", "");
    Write(levels / "locked" / "l.clv", Scramble("0#Locked#"));
    // The link leads back to its own parent. Following it would list good.clv again and again at
    // greater depth; the exact count below shows that it is not followed.
    fs::create_directory_symlink(levels, levels / "loop");
    fs::permissions(levels / "locked", fs::perms::none);
    // Permissions do not bind the superuser; the folder then simply lists.
    const std::size_t expected = ::geteuid() == 0 ? 2u : 1u;
    auto& m = Browser();
    const auto entries = Entries(m);
    ASSERT_EQ(entries.size(), expected);
    EXPECT_EQ(entries[0].name, "Good");
    // Without its permissions back, an ordinary user could not remove what the folder holds.
    fs::permissions(levels / "locked", fs::perms::owner_all);

    for (const char* setting : {"", "/no/such/folder"}) {
        Prefs::SetString(keys::CustomLevelFilePath, setting);
        auto& none = Browser();
        EXPECT_TRUE(Entries(none).empty()) << setting;
        EXPECT_TRUE(none.filepaths.empty()) << setting;
    }
}

TEST_F(LevelBrowser, AFileThatCannotBeFoundLogsNotExist) {
    Write(levels / "a.clv", Scramble("0#A#"));
    auto& m = Browser();
    LogCapture log;
    // Reading a path that is not there must only log: the entry made when the browser was enabled
    // stays, and no second one appears.
    m.readTextFile((levels / "gone.clv").string());
    EXPECT_TRUE(log.Contains("Not exist"));
    const auto entries = Entries(m);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "A");
}

TEST_F(LevelBrowser, AHugeFileIsJudgedByItsLastLineWithoutReadingItWhole) {
    {
        std::ofstream big(levels / "big.clv", std::ios::binary);
        const std::string chunk(1 << 20, 'z');
        // Each chunk ends in a newline, so 40 MiB stand before a short last line, which alone
        // decides.
        for (int i = 0; i < 40; ++i) big << chunk << '\n';
        big << Scramble("0#Big#");
    }
    {
        // One line far longer than any level.
        std::ofstream longLine(levels / "long.clv", std::ios::binary);
        const std::string chunk(1 << 20, 'q');
        // No newline anywhere: the scrambled text is the end of a 12 MiB line, so the file is
        // refused even though its tail would name a level.
        for (int i = 0; i < 12; ++i) longLine << chunk;
        longLine << Scramble("#Long#");
    }
    LogCapture log;
    auto& m = Browser();
    const auto entries = Entries(m);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Big");
    EXPECT_TRUE(log.ContainsSubstring("too long"));
}

TEST_F(LevelBrowser, AFolderOfBrokenFilesGivesOneLineAndStillListsTheGoodOnes) {
    Write(levels / "a good.clv", Scramble("0#First#"));
    Write(levels / "sub" / "z good.clv", Scramble("0#Second#"));
    // Sparse: a last line past the limit without writing it. Half are also locked where that binds.
    const bool locksBind = ::geteuid() != 0;
    for (int i = 0; i < 50; ++i) {
        const fs::path broken = levels / (i % 2 ? "sub" : "") / ("broken" + std::to_string(i) + ".clv");
        Write(broken, "");
        // Growing the file fills it with zero bytes and no newline, which makes it one line a
        // single byte over the limit.
        fs::resize_file(broken, CustomLevelManager::kMaxLevelLineBytes + 1);
        // The locked half cannot be opened at all, so two kinds of failure must still end up in
        // one log line.
        if (locksBind && i % 2) fs::permissions(broken, fs::perms::none);
    }
    LogCapture log;
    auto& m = Browser();
    // Broken files are listed as well: 50 of them and the two good ones.
    EXPECT_EQ(m.filepaths.size(), 52u);
    std::vector<std::string> names;
    for (const Entry& e : Entries(m)) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warn);
    EXPECT_EQ(line.rfind("Levels: ", 0), 0u) << line;
    EXPECT_NE(line.find("/broken"), std::string::npos) << "names the first broken file: " << line;
    // One file is named and the other 49 are only counted, so the line does not grow with the
    // folder.
    EXPECT_NE(line.find(" and 49 more "), std::string::npos) << line;
}

TEST_F(LevelBrowser, ABrokenFileNameCannotForgeALogLine) {
    // A file name may hold a newline or an escape byte. Written raw, the newline would start what
    // looks like a separate log line, so neither may reach the log.
    const fs::path broken = levels / "x\n\x1b[2Jforged.clv";
    Write(broken, "");
    fs::resize_file(broken, CustomLevelManager::kMaxLevelLineBytes + 1);
    LogCapture log;
    auto& m = Browser();
    EXPECT_TRUE(Entries(m).empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.find_first_of("\n\x1b"), std::string::npos) << log.Lines()[0].text;
    EXPECT_TRUE(log.ContainsSubstring("too long to be a level")) << "one file: its own reason, no count";
    EXPECT_FALSE(log.ContainsSubstring("more"));
}

TEST_F(LevelBrowser, ChoosingAnEntryRemembersItsFile) {
    Write(levels / "a.clv", Scramble("0#A#"));
    auto& m = Browser();
    Run(1);
    std::vector<CustomLevel*> found;
    m.customlevelholder->GetAllInChildren<CustomLevel>(found, true);
    ASSERT_EQ(found.size(), 1u);
    // The entry only knows its index; the path that comes out is the one at that index in
    // filepaths.
    found[0]->SelectLevel();
    EXPECT_EQ(CustomLevelManager::ChosenLevel(), (levels / "a.clv").string());
    LogCapture log;
    m.Selectlevel(7);  // out of range: reported, nothing chosen
    EXPECT_EQ(log.Lines().size(), 1u);
    // The choice is reached through static calls and not through this browser, so it is cleared
    // for the tests that follow.
    CustomLevelManager::SetChosenLevel("");
}

// A folder setting that names a huge tree (the root of the disk) must not stall the menu.
TEST_F(LevelBrowser, AFolderTooLargeToListAtOnceFillsTheListWhenItsListingIsDone) {
    // 600 files that are no levels make the folder too large to finish while enabling; only the
    // one level file below may end up in filepaths.
    for (int i = 0; i < 600; ++i) std::ofstream(levels / ("other" + std::to_string(i) + ".txt")) << "x";
    Write(levels / "deep/level.clv", Scramble("0#Far Away#"));
    auto& m = Browser();
    EXPECT_TRUE(Entries(m).empty()) << "enabling returns before the listing is done";
    // The loop ends at the first entry. Its bound of 600 frames, with 5 ms of sleep in each, gives
    // the listing about three seconds before the test fails.
    for (int frame = 0; frame < 600 && Entries(m).empty(); ++frame) {
        Run(1);
        if (Entries(m).empty()) ::usleep(5000);
    }
    const auto entries = Entries(m);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Far Away");
    EXPECT_EQ(m.filepaths, std::vector<std::string>{(levels / "deep/level.clv").string()});
}

}  // namespace
}  // namespace vl::testing
