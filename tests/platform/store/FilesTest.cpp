/*
 * Checks how files are read, replaced and listed, and where the game's data folder lies. The tests
 * build real files in a temporary folder, call Files or DataFolder, and compare the answer with
 * what was put on disk. Failure is expected as a plain result (no value, false or an empty list),
 * and some tests also count the log lines it costs. One test forks a writer and kills it, and
 * another lists folders as a user whom the permissions stop. The data folder test changes the
 * process environment, so it has to put it back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/WriteForTest.h"
#include "support/AsUnprivileged.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

using test::Write;

// The joint gets one slash whether neither side brings one or one of them does: "/data/" and
// "prefs.db" give "/data/prefs.db". An empty part adds no slash, so "a" joined with "" stays "a".
TEST(FilesJoin, OneSlashBetweenParts) {
    struct Case {
        std::string a, b, joined;
    } cases[] = {
        {"/data", "prefs.db", "/data/prefs.db"}, {"/data/", "prefs.db", "/data/prefs.db"},
        {"/data", "/levels/a.clv", "/data/levels/a.clv"}, {"", "a", "a"}, {"a", "", "a"}, {"/", "x", "/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::Join(c.a, c.b), c.joined) << c.a << " + " << c.b;
    EXPECT_EQ(Files::Join({"/d", "levels", "a.clv"}), "/d/levels/a.clv");
}

// The readers return no value for a missing file, which callers can tell apart from the empty text
// of a file with nothing in it.
TEST(FilesRead, MissingFileReadsNothing) {
    test::TempFolder dir;
    EXPECT_FALSE(Files::Exists(dir / "nope"));
    EXPECT_FALSE(Files::ReadAll(dir / "nope"));
    EXPECT_FALSE(Files::ReadLines(dir / "nope"));
    EXPECT_FALSE(Files::ReadLastLine(dir / "nope"));
    EXPECT_FALSE(Files::ReadLastLine(dir.path())) << "a folder is not a file";
}

// A newline ends a line and does not start another, so "a\n" is one line while "a\n\n" is two, the
// second empty. The line readers also drop the carriage return of a "\r\n" ending, but ReadAll
// must hand back the bytes unchanged.
TEST(FilesRead, LinesAndLastLineAgree) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"x\ny\nlevel#My Level#rest", {"x", "y", "level#My Level#rest"}},
    };
    test::TempFolder dir;
    for (const Case& c : cases) {
        Write(dir / "f.txt", c.content);
        EXPECT_EQ(Files::ReadAll(dir / "f.txt"), c.content);
        EXPECT_EQ(Files::ReadLines(dir / "f.txt"), c.lines) << testing::PrintToString(c.content);
        // An empty file has no lines, yet its last line must read as "" and not as a missing
        // value.
        EXPECT_EQ(Files::ReadLastLine(dir / "f.txt"), c.lines.empty() ? "" : c.lines.back())
            << testing::PrintToString(c.content);
    }
}

TEST(FilesRead, LastLineLongerThanAReadBlock) {
    test::TempFolder dir;
    std::string body;
    for (int i = 0; i < 20000; ++i) body += "line " + std::to_string(i) + "\n";
    std::string last;
    // The letters repeat every 26 characters, so neighbouring blocks of a power-of-two size joined
    // in the wrong order would not match.
    for (int i = 0; i < 300000; ++i) last += static_cast<char>('a' + i % 26);
    Write(dir / "big.clv", body + last + "\r\n");
    EXPECT_EQ(Files::ReadLastLine(dir / "big.clv"), last);
    // With no newline anywhere, the search for the start of the line has to stop at the start of
    // the file.
    Write(dir / "one.clv", last);
    EXPECT_EQ(Files::ReadLastLine(dir / "one.clv"), last);
}

// A sparse 4 GiB file: reading it whole would exhaust the test's memory and time.
TEST(FilesRead, LastLineOfAHugeFileIsReadFromTheEnd) {
    test::TempFolder dir;
    const std::string path = dir / "huge.clv";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const off_t size = off_t{4} << 30;
    // The first newline cuts the text off from the hole before it; without it the last line would
    // begin with 4 GiB of zero bytes.
    const std::string tail = "\nlast#Huge Level#\n";
    // ftruncate sets the length without writing data, and pwrite then appends the 18 bytes of the
    // tail at offset 4294967296, beyond what a 32-bit offset can reach.
    const bool made = ::ftruncate(fd, size) == 0 &&
                      ::pwrite(fd, tail.data(), tail.size(), size) == static_cast<ssize_t>(tail.size());
    ::close(fd);
    if (!made) GTEST_SKIP() << "this file system cannot hold a sparse 4 GiB file";
    EXPECT_EQ(Files::ReadLastLine(path), "last#Huge Level#");
}

TEST(FilesWriteAtomic, ReplacesContentAndLeavesNoTemporaryFile) {
    test::TempFolder dir;
    Write(dir / "data.json", "{\"old\":1}");
    ASSERT_TRUE(Files::WriteAtomic(dir / "data.json", "{\"new\":2}"));
    EXPECT_EQ(Files::ReadAll(dir / "data.json"), "{\"new\":2}");
    // The folder is read directly and not through Files::List, so a leftover with any name, hidden
    // ones included, would show up here.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"data.json"});
}

TEST(FilesWriteAtomic, MissingFolderFailsWithOneLine) {
    test::TempFolder dir;
    LogCapture log;
    EXPECT_FALSE(Files::WriteAtomic(dir / "missing/data.json", "x"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(Files::Exists(dir / "missing/data.json"));
}

// A crash can leave a temporary file behind; it must never be taken for the real one nor block a write.
TEST(FilesWriteAtomic, StaleTemporaryFileNeverReplacesTheRealOne) {
    test::TempFolder dir;
    Write(dir / "data.json", "real");
    for (const char* stale : {".data.json.tmp-AAAAAA", ".data.json.tmp-123456", "data.json.tmp"})
        Write(dir / stale, "half-writ");
    ASSERT_TRUE(Files::WriteAtomic(dir / "data.json", "newer"));
    EXPECT_EQ(Files::ReadAll(dir / "data.json"), "newer");
    // None of the stale names ends in ".json", so a listing of saved files does not pick them up.
    EXPECT_EQ(Files::List(dir.path(), "*.json", false), std::vector<std::string>{dir / "data.json"});
}

// The child rewrites a large file over and over and is killed at varying moments; the file must
// always hold one whole version.
TEST(FilesWriteAtomic, KilledWriterLeavesOldOrNewContentWhole) {
    test::TempFolder dir;
    const std::string path = dir / "data.json";
    // Each version is 4 MiB of one letter, so a cut or mixed file equals neither of them.
    const std::string oldData(4 << 20, 'A');
    const std::string newData(4 << 20, 'B');
    for (int round = 0; round < 6; ++round) {
        Write(path, oldData);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block except by _exit or the kill, so it does not run the
        // rest of the test or remove the folder it shares with the parent.
        if (child == 0) {
            ::close(fds[0]);
            char go = 1;
            if (::write(fds[1], &go, 1) != 1) ::_exit(1);
            for (;;) {
                Files::WriteAtomic(path, newData);
                Files::WriteAtomic(path, oldData);
            }
        }
        ::close(fds[1]);
        char go = 0;
        // This waits until the child is running, so the delay below is not spent on the fork
        // itself.
        ASSERT_EQ(::read(fds[0], &go, 1), 1);
        // The delay grows from 300 microseconds in round 0 to 8800 in round 5, to hit different
        // points of the writes.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 1700 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(fds[0]);
        const auto got = Files::ReadAll(path);
        ASSERT_TRUE(got);
        // Either version is right, as the kill may land before or after a replacement. Only the
        // size is printed, since the content would fill the log with megabytes.
        EXPECT_TRUE(*got == oldData || *got == newData) << "round " << round << ": " << got->size() << " bytes";
    }
}

// Every test starts from the same tree, which mixes files that match "*.clv" with near misses:
// another case, a hidden name, a longer ending.
class FilesList : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"a.clv", "b.txt", "sub/c.clv", "sub/deeper/d.clv", "sub/deeper/e.CLV", "sub/.hidden.clv",
                              "sub/f.clv.bak", "z/g.clv"})
            Write(dir / f, "x");
        // The name of this folder matches the pattern, but a listing must return files only.
        fs::create_directories(dir / "folder.clv");
    }
    std::string At(const std::string& rel) const { return dir / rel; }
    test::TempFolder dir;
};

// Matching respects case, so e.CLV is left out, and so is the hidden file. The results come in
// path order, and a trailing slash on the folder must not put a double slash into them.
TEST_F(FilesList, MatchesPatternInNestedFoldersSorted) {
    EXPECT_EQ(Files::List(dir.path(), "*.clv", true),
              (std::vector<std::string>{At("a.clv"), At("sub/c.clv"), At("sub/deeper/d.clv"), At("z/g.clv")}));
    EXPECT_EQ(Files::List(dir.path(), "*.clv", false), std::vector<std::string>{At("a.clv")});
    EXPECT_EQ(Files::List(dir.path(), "?.txt", true), std::vector<std::string>{At("b.txt")});
    EXPECT_EQ(Files::List(dir.path() + "/", "*.clv", false), std::vector<std::string>{At("a.clv")});
}

TEST_F(FilesList, MissingOrEmptyFolderListsNothing) {
    LogCapture log;
    EXPECT_TRUE(Files::List(dir / "absent", "*.clv", true).empty());
    EXPECT_LE(log.Lines().size(), 1u);
    // The absent folder may have logged a line, so the capture is emptied before the empty path,
    // which must log nothing.
    log.Clear();
    EXPECT_TRUE(Files::List("", "*.clv", true).empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Files::List(dir / "a.clv", "*.clv", true).empty()) << "a file is not a folder";
}

TEST_F(FilesList, UnreadableSubfolderIsSkippedWithOneLine) {
    ASSERT_EQ(::chmod(At("sub/deeper").c_str(), 0), 0);
    // Two folders are locked but one log line is allowed, so a tree with many unreadable folders
    // cannot flood the log.
    ASSERT_EQ(::chmod(At("z").c_str(), 0), 0);
    test::HandOver(dir.path());
    // Root reads any folder, so the listing runs as a user the permissions stop.
    EXPECT_EQ(test::AsUnprivileged([&]() -> std::string {
                  // The checks report through the returned text: "" means success, and anything
                  // else is shown by the outer comparison as the reason.
                  LogCapture log;
                  const auto listed = Files::List(dir.path(), "*.clv", true);
                  if (listed != std::vector<std::string>{At("a.clv"), At("sub/c.clv")})
                      return "listed " + ::testing::PrintToString(listed);
                  if (log.Lines().size() != 1u) return std::to_string(log.Lines().size()) + " log lines, not 1";
                  return "";
              }),
              "");
}

TEST_F(FilesList, SymlinkLoopsDoNotHangAndFilesAppearOnce) {
    fs::create_directory_symlink(dir.path(), At("sub/loop"));
    // This link is relative to its own folder, so it leads back to sub, while the one above leads
    // to the root of the tree. Neither may add paths such as sub/loop/a.clv.
    fs::create_directory_symlink("..", At("sub/deeper/up"));
    fs::create_symlink(At("a.clv"), At("z/link.clv"));
    fs::create_symlink(At("nowhere.clv"), At("z/dangling.clv"));
    // A link to a file is listed under its own name beside its target, and a link to nothing is
    // dropped.
    EXPECT_EQ(Files::List(dir.path(), "*.clv", true),
              (std::vector<std::string>{At("a.clv"), At("sub/c.clv"), At("sub/deeper/d.clv"), At("z/g.clv"),
                                        At("z/link.clv")}));
}

TEST(DataFolderTest, RootComesFromOptionThenEnvironment) {
    test::TempFolder dir;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because the setenv calls below may invalidate the pointer, which later
    // serves only to tell whether the variable was set.
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";

    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(DataFolder::DefaultRoot(), dir / "xdg/vaultline");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    // A relative XDG_DATA_HOME is ignored, so the root falls back to the folder under HOME.
    EXPECT_EQ(DataFolder::DefaultRoot(), dir / "home/.local/share/vaultline");

    DataFolder::SetRoot(dir / "chosen/deep");
    EXPECT_EQ(DataFolder::Path(), dir / "chosen/deep");
    EXPECT_TRUE(Files::IsFolder(dir / "chosen/deep")) << "created on first use";
    EXPECT_EQ(DataFolder::Join("data.json"), dir / "chosen/deep/data.json");
    // An empty root clears the choice, and the path follows the environment again.
    DataFolder::SetRoot("");
    EXPECT_EQ(DataFolder::Path(), dir / "home/.local/share/vaultline");

    // A variable that was not set is removed again, as setting it to "" would be a different state
    // for later tests.
    if (oldXdg != nullptr) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
    DataFolder::SetRoot("");
}

}  // namespace
}  // namespace vl
