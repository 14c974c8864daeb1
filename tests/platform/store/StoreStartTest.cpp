// What the store does when the game starts: leftovers of killed writes, the data folder's place
// and state, and listings of folders the player chose.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "support/AsUnprivileged.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/WriteForTest.h"
#include "platform/store/FolderScan.h"
#include "platform/store/SaveNotice.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

using test::Write;

// Checks the store's start-up behaviour against real files in temporary folders. The data-folder
// tests prepare a path, hand it to DataFolder::SetRoot, then ask for Path, IsUsable or IsWritable
// before looking at the disk, the log and SaveNotice. The listing tests run Files::List or
// FolderScan over prepared trees. A LogCapture is created just before the calls whose lines are
// counted, so moving it changes what a count covers. Names sorts because a directory iterator
// gives no fixed order.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DataFolderStart : public ::testing::Test {
protected:
    // The root is static state that outlives the test. This body runs before the member dir is
    // destroyed, so the root stops pointing at the folder before the folder goes.
    ~DataFolderStart() override { DataFolder::SetRoot(""); }
    test::TempFolder dir;
};

TEST_F(DataFolderStart, OnlyTheGamesOwnTemporaryFilesAreRemoved) {
    const std::string data = dir / "data";
    for (const char* stale :
         {".data.json.tmp-AbC123", "CustomLevels/.Sprint.clv.tmp-000000", "ghosts/.a.ghost.tmp-zZ9zZ9"})
        Write(data + "/" + stale, "half");
    // Each name but the plain data.json misses the pattern by one thing: three characters after
    // the dash instead of six, text after the suffix, no file name before ".tmp-", or no leading
    // dot.
    const std::vector<std::string> kept = {".data.json.tmp-abc", ".data.json.tmp-AbC123.bak", ".tmp-AbC123",
                                           "data.json", "data.json.tmp-AbC123", "notes.tmp-AbC123"};
    for (const std::string& name : kept) Write(data + "/" + name, "theirs");
    // A folder and a symlink whose names do match: the name alone is not enough, the entry must
    // also be a regular file.
    fs::create_directories(data + "/.folder.tmp-ABCDEF");
    Write(dir / "elsewhere", "target");
    fs::create_symlink(dir / "elsewhere", data + "/.link.tmp-ABCDEF");

    DataFolder::SetRoot(data);
    (void)DataFolder::Path();
    // The subfolders stay even though their only files were removed.
    std::vector<std::string> expected = kept;
    expected.push_back(".folder.tmp-ABCDEF");
    expected.push_back(".link.tmp-ABCDEF");
    expected.push_back("CustomLevels");
    expected.push_back("ghosts");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(data), expected);
    EXPECT_TRUE(Names(data + "/CustomLevels").empty());
    EXPECT_TRUE(Names(data + "/ghosts").empty());
    EXPECT_EQ(Files::ReadAll(dir / "elsewhere"), "target");
}

// The leftovers a real kill -9 makes, not hand-made look-alikes.
TEST_F(DataFolderStart, TemporaryFilesOfKilledWritesAreGoneAtTheNextStart) {
    const std::string data = dir / "data";
    fs::create_directories(data);
    // 8 MiB makes each write last long enough for a kill to have a chance of landing inside it.
    const std::string big(8 << 20, 'x');
    int leftovers = 0;
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it cannot run the rest of the test a second time.
        if (child == 0)
            for (;;) Files::WriteAtomic(data + "/data.json", big);
        // The delay grows from 5 ms to 26 ms over the eight rounds, so the kills fall at different
        // points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 3 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Counted after waitpid, when the child can no longer add files. A leftover of an earlier
        // round may be counted again, which is harmless: only zero or not zero matters.
        leftovers += static_cast<int>(Files::List(data, ".data.json.tmp-*", false).size());
    }
    if (leftovers == 0) GTEST_SKIP() << "no kill landed inside a write this time";
    DataFolder::SetRoot(data);
    (void)DataFolder::Path();
    // data.json itself may be missing if no write ever finished; the loop only demands that
    // nothing else is there.
    for (const std::string& name : Names(data)) EXPECT_EQ(name, "data.json");
}

TEST_F(DataFolderStart, ARelativeFolderBecomesAbsoluteOnce) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    DataFolder::SetRoot("dd/./sub/");
    fs::current_path(before);  // a later change of working folder must not move the data
    // The "./" part and the trailing slash are gone from the stored path.
    EXPECT_EQ(DataFolder::Path(), dir / "dd/sub");
    EXPECT_TRUE(Files::IsFolder(dir / "dd/sub"));
    EXPECT_EQ(DataFolder::Resolve("CustomLevels"), dir / "dd/sub/CustomLevels");
    EXPECT_EQ(DataFolder::Resolve("/abs/levels"), "/abs/levels");
}

TEST_F(DataFolderStart, AFileInItsPlaceIsOneWarningAndTheNotice) {
    Write(dir / "blocked", "x");
    DataFolder::SetRoot(dir / "blocked");
    // Path, IsUsable, IsWritable and Join all meet the same blocked folder below, and together
    // they may log one line.
    LogCapture log;
    (void)DataFolder::Path();
    EXPECT_FALSE(DataFolder::IsUsable());
    EXPECT_FALSE(DataFolder::IsWritable());
    (void)DataFolder::Join("prefs.db");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warn);
    EXPECT_TRUE(SaveNotice::Raised());
    EXPECT_TRUE(SaveNotice::TakeForDisplay());
    EXPECT_FALSE(SaveNotice::TakeForDisplay()) << "the player is told once";
    EXPECT_EQ(Files::ReadAll(dir / "blocked"), "x");
}

// mkdtemp gives a folder only its owner may enter, so the parent is opened to 0755 first;
// otherwise another user could not reach data at all.
TEST_F(DataFolderStart, AReadOnlyFolderIsReportedOnce) {
    ::chmod(dir.path().c_str(), 0755);
    const std::string data = dir / "data";
    // Created before its write bits go. Mode 0555 still allows reading and entering, which is why
    // the folder counts as usable but not writable.
    fs::create_directories(data);
    ::chmod(data.c_str(), 0555);
    // The callback returns what went wrong as text, so the outer EXPECT_EQ prints the reason.
    EXPECT_EQ(test::AsUnprivileged([&]() -> std::string {
                  DataFolder::SetRoot(data);
                  LogCapture log;
                  if (DataFolder::IsWritable()) return "a read-only folder taken for writable";
                  if (!DataFolder::IsUsable()) return "a read-only folder taken for missing";
                  if (log.Lines().size() != 1) return std::to_string(log.Lines().size()) + " lines";
                  return SaveNotice::Raised() ? "" : "no notice";
              }),
              "");
}

class BoundedListing : public ::testing::Test {
protected:
    test::TempFolder dir;
};

TEST_F(BoundedListing, DepthEntriesAndMatchesCutTheListingWithOneWarning) {
    // Puts l0.clv in the top folder and each further file one "d" deeper, down to l5.clv five
    // folders below.
    std::string deep = dir.path();
    for (int level = 0; level < 6; ++level) {
        Write(deep + "/l" + std::to_string(level) + ".clv", "x");
        deep += "/d";
    }
    for (int i = 0; i < 40; ++i) Write(dir / ("wide/" + std::to_string(100 + i) + ".clv"), "x");

    struct Case {
        const char* label;
        Files::ListLimits limits;
        // The exact count when cut is false, otherwise an upper bound.
        std::size_t atMost;
        bool cut;
    };
    Files::ListLimits shallow;
    shallow.maxDepth = 2;
    Files::ListLimits few;
    few.maxEntries = 10;
    Files::ListLimits matches;
    matches.maxMatches = 5;
    // Without limits, 6 nested and 40 wide files make 46. A depth of 2 reaches l0, l1 and l2 plus
    // the 40 in "wide", so 43 at most.
    const Case cases[] = {{"no limit reached", {}, 46, false},
                          {"depth", shallow, 3 + 40, true},
                          {"entries", few, 10, true},
                          {"matches", matches, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        const auto found = Files::List(dir.path(), "*.clv", true, c.limits);
        if (c.cut) EXPECT_LE(found.size(), c.atMost);
        else EXPECT_EQ(found.size(), c.atMost);
        EXPECT_EQ(log.Lines().size(), c.cut ? 1u : 0u);
    }
}

TEST_F(BoundedListing, AFolderNameCannotForgeALogLine) {
    const std::string evil = dir / "levels\nWARN: STORE: forged\x1b[2J";
    for (int i = 0; i < 5; ++i) Write(evil + "/" + std::to_string(i) + ".clv", "x");
    Files::ListLimits few;
    // Two entries allowed out of five files force the warning whose text is examined.
    few.maxEntries = 2;
    LogCapture log;
    (void)Files::List(evil, "*.clv", false, few);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].text.find('\x1b'), std::string::npos) << log.Lines()[0].text;
}

TEST_F(BoundedListing, ALargeFolderIsListedOffTheFrameAndArrivesWhole) {
    fs::create_directories(dir / "many");
    // Plain streams do not create folders, hence the create_directories above.
    for (int i = 0; i < 700; ++i) std::ofstream(dir / ("many/" + std::to_string(i) + ".clv")) << "x";
    Write(dir / "small/a.clv", "x");
    FolderScan scan;
    EXPECT_TRUE(scan.Start(dir / "small", "*.clv", true)) << "a small folder is ready at once";
    EXPECT_EQ(scan.Take(), std::vector<std::string>{dir / "small/a.clv"});

    EXPECT_FALSE(scan.Start(dir / "many", "*.clv", true));
    // Waits at most 500 times 10 ms, about five seconds, so a scan that never finishes fails the
    // test instead of hanging it.
    for (int wait = 0; wait < 500 && !scan.Ready(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(scan.Ready());
    EXPECT_FALSE(scan.Busy());
    LogCapture log;
    EXPECT_EQ(scan.Take().size(), 700u);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(scan.Ready()) << "taken once";
}

TEST(FilesMoveAside, OnlyRegularFilesAreMoved) {
    test::TempFolder dir;
    Write(dir / "data.json", "old");
    const std::string aside = Files::MoveAside(dir / "data.json", "unreadable");
    // rfind with position 0 matches only at the start, so this asks whether the new name begins
    // with the old one plus the reason.
    EXPECT_EQ(aside.rfind(dir / "data.json.unreadable-", 0), 0u) << aside;
    EXPECT_EQ(Files::ReadAll(aside), "old");
    EXPECT_FALSE(Files::Exists(dir / "data.json"));
    Write(dir / "data.json", "again");
    // The names must differ, or the second move would replace the first file set aside.
    EXPECT_NE(Files::MoveAside(dir / "data.json", "unreadable"), aside) << "a second one in the same second";

    fs::create_directories(dir / "prefs.db");
    // A folder stays where it is and a missing path is no error; neither yields a new path.
    EXPECT_EQ(Files::MoveAside(dir / "prefs.db", "corrupt"), "");
    EXPECT_TRUE(Files::IsFolder(dir / "prefs.db"));
    EXPECT_EQ(Files::MoveAside(dir / "absent", "corrupt"), "");
}

}  // namespace
}  // namespace vl
