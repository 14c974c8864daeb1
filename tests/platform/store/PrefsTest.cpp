/*
 * Checks that preferences keep their values, types and absence across runs, and that the store
 * survives damage, a bad path and a killed process. The fixture opens a fresh database for each
 * test, and Reopen closes and opens it again so that later reads come from the file. Prefs is one
 * store for the whole process, so tests that need another path or state close it first. Where
 * something goes wrong, the tests also count the log lines, as one warning is the limit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/Prefs.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

// TearDown runs before `dir` is destroyed, so the database is closed while its folder still
// exists. Tests that close Prefs themselves rely on a second Close being harmless.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Prefs::Open(Db())); }
    void TearDown() override { Prefs::Close(); }
    [[nodiscard]] std::string Db() const { return dir / "prefs.db"; }
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(Db()));
    }
    test::TempFolder dir;
};

TEST_F(PrefsTest, EveryTypeRoundTripsAcrossReopen) {
    // The lists hold the ends of each range and values that are easily lost: negative zero,
    // infinity, text with quotes or SQL in it, and a zero byte inside a string, whose length of 10
    // is given so that it is not cut at "nul".
    const std::int32_t ints[] = {0, 1, -1, 100000, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    const float floats[] = {0.0f, -0.0f, 3.0f, 0.1f, -1.5e-38f, 3.4e38f, std::numeric_limits<float>::infinity()};
    const std::string texts[] = {"", ",P1,AR3,", "KnifeRPG", "it's \"quoted\"", "'); DROP TABLE prefs; --",
                                 "\xC3\xA9t\xC3\xA9", std::string("nul\0inside", 10)};
    for (size_t i = 0; i < std::size(ints); ++i) Prefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(texts); ++i) Prefs::SetString("s" + std::to_string(i), texts[i]);
    // NaN is kept out of the list because it does not equal itself. SQLite stores a NaN bound as a
    // number as NULL, so its type is checked as well.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    // The first pass reads what was just set, and the Reopen at its end makes the second pass read
    // from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same run" : "after reopening");
        for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(Prefs::GetInt("i" + std::to_string(i)), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) {
            // 42 is not among the stored values, so a key that was lost cannot pass by way of its
            // default.
            const float got = Prefs::GetFloat("f" + std::to_string(i), 42.0f);
            EXPECT_EQ(got, floats[i]);
            // 0.0f and -0.0f compare equal, so the sign needs its own check.
            EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
        }
        for (size_t i = 0; i < std::size(texts); ++i)
            EXPECT_EQ(Prefs::GetString("s" + std::to_string(i), "fallback"), texts[i]) << i;
        EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
        EXPECT_EQ(Prefs::TypeOf("nan"), PrefType::Float);
        Reopen();
    }
}

TEST_F(PrefsTest, AbsentKeysReadDefaults) {
    EXPECT_EQ(Prefs::GetInt("Money"), 0);
    EXPECT_EQ(Prefs::GetFloat("SensX"), 0.0f);
    EXPECT_EQ(Prefs::GetString("HUDLayout"), "");
    EXPECT_EQ(Prefs::GetInt("Money", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("SensX", 3.0f), 3.0f);
    EXPECT_EQ(Prefs::GetString("CurrentPrimary", "P1"), "P1");
    EXPECT_FALSE(Prefs::HasKey("Money"));
    EXPECT_EQ(Prefs::TypeOf("Money"), PrefType::None);
}

TEST_F(PrefsTest, KeysAreCaseSensitive) {
    Prefs::SetInt("Money", 5);
    EXPECT_EQ(Prefs::GetInt("money"), 0);
    EXPECT_FALSE(Prefs::HasKey("MONEY"));
}

TEST_F(PrefsTest, HasDeleteAndDeleteAllPersist) {
    Prefs::SetInt("Money", 100);
    Prefs::SetFloat("SensX", 3.0f);
    Prefs::SetString("BestTimeCorridor", "12.5");
    EXPECT_TRUE(Prefs::HasKey("BestTimeCorridor"));
    Prefs::DeleteKey("BestTimeCorridor");
    // Deleting a key that was never written must do nothing.
    Prefs::DeleteKey("NeverWritten");
    EXPECT_FALSE(Prefs::HasKey("BestTimeCorridor"));
    Reopen();
    // Checked again after reopening, since a delete that reached just the memory would bring the
    // key back on the next start.
    EXPECT_FALSE(Prefs::HasKey("BestTimeCorridor"));
    EXPECT_EQ(Prefs::GetInt("Money"), 100);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("Money"));
    EXPECT_FALSE(Prefs::HasKey("SensX"));
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("Money"));
    Prefs::SetInt("Gold", 20);  // the store keeps working after a wipe
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Gold"), 20);
}

// Values are not converted between types: the int 1 read as a float gives the default 0, not 1. A
// key holds one value of one type, so the string takes the place of the int.
TEST_F(PrefsTest, WrongTypeReadsDefaultAndAnotherTypeReplacesTheKey) {
    Prefs::SetInt("IsDay", 1);
    EXPECT_EQ(Prefs::GetFloat("IsDay"), 0.0f);
    EXPECT_EQ(Prefs::GetString("IsDay", "none"), "none");
    Prefs::SetString("IsDay", "yes");
    Reopen();
    EXPECT_EQ(Prefs::TypeOf("IsDay"), PrefType::String);
    EXPECT_EQ(Prefs::GetInt("IsDay", -1), -1);
    EXPECT_EQ(Prefs::GetString("IsDay"), "yes");
}

// A set of what the key already holds is not written again; anything that differs, if only in its
// type or its sign bit, still is.
TEST_F(PrefsTest, SettingAKeyAgainStoresWhatDiffersInTypeOrBits) {
    Prefs::SetInt("Same", 7);
    Prefs::SetInt("Same", 7);
    Prefs::SetInt("ToFloat", 1);
    Prefs::SetFloat("ToFloat", 1.0f);
    Prefs::SetFloat("Zero", 0.0f);
    // A comparison with == would take this for the value already held and skip the write.
    Prefs::SetFloat("Zero", -0.0f);
    Prefs::SetString("Text", "P1");
    Prefs::SetString("Text", "P1");
    Prefs::SetInt("Back", 5);
    Prefs::SetInt("Back", 6);
    // The comparison has to be with the latest value, 6, and not with anything stored earlier, or
    // this last 5 would be lost.
    Prefs::SetInt("Back", 5);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Same"), 7);
    EXPECT_EQ(Prefs::TypeOf("ToFloat"), PrefType::Float);
    EXPECT_EQ(Prefs::GetFloat("ToFloat"), 1.0f);
    // The default of 1.0f has no sign bit, so a missing key fails here.
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("Zero", 1.0f)));
    EXPECT_EQ(Prefs::GetString("Text"), "P1");
    EXPECT_EQ(Prefs::GetInt("Back"), 5);
}

TEST_F(PrefsTest, DatabaseRunsInWalMode) {
    Prefs::SetInt("Money", 1);
    sqlite3* db = nullptr;
    // A second, read-only connection looks at the file while Prefs still has it open, so the mode
    // is that of the database and not something Prefs reports.
    ASSERT_EQ(sqlite3_open_v2(Db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    // The text compared above belongs to the statement, so the statement may be released only
    // after it.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Garbage in the database (and a stale log beside it) must not stop the game or leak into the new store.
TEST_F(PrefsTest, CorruptDatabaseIsMovedAsideWithOneWarning) {
    Prefs::Close();
    // 8192 equal bytes lack the header that every SQLite database starts with.
    const std::string garbage(8192, '\x5a');
    ASSERT_TRUE(Files::WriteAtomic(Db(), garbage));
    // SQLite looks for its log under this name, so it has to go with the old file or the new
    // database would meet it.
    ASSERT_TRUE(Files::WriteAtomic(Db() + "-wal", "not a log either"));

    LogCapture log;
    EXPECT_TRUE(Prefs::Open(Db()));
    EXPECT_TRUE(Prefs::IsPersistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warn);
    EXPECT_NE(log.Lines()[0].text.find("moved to"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(Prefs::GetInt("Money"), 0);
    EXPECT_FALSE(Prefs::HasKey("Money"));

    const auto aside = Files::List(dir.path(), "prefs.db.corrupt-*", false);
    ASSERT_FALSE(aside.empty());  // kept for inspection
    // The moved file must still hold the same bytes. Just the first match is compared, as the
    // pattern may also match other files moved with it.
    EXPECT_EQ(Files::ReadAll(aside[0]), garbage);

    Prefs::SetInt("Money", 250);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Money"), 250);
    // Still the one line from the first opening: the new database opens without complaint.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PrefsTest, UnusableLocationFallsBackToMemoryWithOneWarning) {
    Prefs::Close();
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir / "no/such/folder/prefs.db"));
    EXPECT_FALSE(Prefs::IsPersistent());
    EXPECT_EQ(log.Lines().size(), 1u);
    Prefs::SetInt("Money", 3);
    Prefs::SetString("CurrentPrimary", "P1");
    EXPECT_EQ(Prefs::GetInt("Money"), 3);
    EXPECT_EQ(Prefs::GetString("CurrentPrimary"), "P1");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("Money"));
    // Sets and deletes in memory add no lines, so the player's log gets one warning and not one
    // for each change.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PrefsTest, FirstUseOpensPrefsDbInTheDataFolder) {
    Prefs::Close();
    // The root must be chosen after the close and before the first set, because that set opens the
    // database where the root then points.
    DataFolder::SetRoot(dir / "data");
    Prefs::SetInt("Demo", 1);
    EXPECT_EQ(Prefs::DatabasePath(), dir / "data/prefs.db");
    EXPECT_TRUE(Files::Exists(dir / "data/prefs.db"));
    // Closed before the root changes back, so the store does not stay open on a path of this test.
    Prefs::Close();
    DataFolder::SetRoot("");
}

// A child writes keys as fast as it can and reports each one after its set returns; killed at an
// arbitrary moment, every reported key must be in the database.
TEST_F(PrefsTest, KilledWriterLosesNoCommittedKey) {
    // An SQLite connection must not be carried across a fork, so the parent closes its own and
    // each process opens a new one.
    Prefs::Close();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        Prefs::Open(Db());
        for (std::int32_t i = 0;; ++i) {
            Prefs::SetInt("k" + std::to_string(i), i);
            Prefs::SetString("s" + std::to_string(i), std::to_string(i * 3));
            // The index goes out after both sets have returned, so a reported i vouches for "k"
            // and "s" alike. A pipe takes so small a write whole, so the parent never sees half an
            // index.
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(1);
        }
    }
    ::close(fds[1]);
    std::set<std::int32_t> reported;
    std::int32_t index = 0;
    // Waiting for 300 reports makes sure that the kill lands in the middle of real work.
    while (reported.size() < 300 && ::read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index))
        reported.insert(index);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have died by the kill; leaving through _exit would mean that a report failed.
    EXPECT_TRUE(WIFSIGNALED(status));
    while (::read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) reported.insert(index);
    ::close(fds[0]);

    // Reports still in the pipe were collected after the child's death, so the last keys before
    // the kill, the ones most at risk, are checked too.
    ASSERT_GE(reported.size(), 300u);
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_TRUE(log.Lines().empty()) << "a killed writer must not leave a database that needs repair";
    int missing = 0;
    for (std::int32_t i : reported) {
        // The default -1 is never a stored index, so an absent key counts as missing even for i =
        // 0.
        if (Prefs::GetInt("k" + std::to_string(i), -1) != i) ++missing;
        if (Prefs::GetString("s" + std::to_string(i)) != std::to_string(i * 3)) ++missing;
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace vl
