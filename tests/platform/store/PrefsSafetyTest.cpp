// Preference databases the game must not damage: ones it may not write, ones of other programs,
// and rows whose values do not fit their type.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "support/AsUnprivileged.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/Prefs.h"
#include "platform/store/RawSql.h"
#include "platform/store/SaveNotice.h"
#include "support/TempFolder.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

// Changes a database behind the back of Prefs, to set up tables and rows that its own setters
// would not write.
void Sql(const std::string& path, const std::string& statements) { test::RawSql(path, statements); }

// Prefs and SaveNotice hold state for the whole process, so the notice is reset before and after
// each test. The destructor body closes the database before the member `dir`, and the folder with
// it, is destroyed.
class PrefsSafety : public ::testing::Test {
protected:
    PrefsSafety() { SaveNotice::Reset(); }
    ~PrefsSafety() override {
        Prefs::Close();
        SaveNotice::Reset();
    }
    [[nodiscard]] std::string Db() const { return dir / "prefs.db"; }
    // Counts files that were moved aside. The pattern needs a dot after "prefs.db", so neither the
    // database itself nor a "-wal" file beside it is counted.
    [[nodiscard]] std::size_t Aside() const {
        return Files::List(dir.path(), "prefs.db.*", false).size();
    }
    // A database the game wrote, holding `Money` = 250, closed cleanly.
    void GameDatabase() {
        // A failed assertion in a helper leaves only the helper, so the calling test would still
        // go on.
        ASSERT_TRUE(Prefs::Open(Db()));
        Prefs::SetInt("Money", 250);
        Prefs::SetString("HUDLayout", "1;2;1;");
        Prefs::Close();
    }
    test::TempFolder dir;
};

// The third case has the right `prefs` table and is still foreign because of the extra one: the
// schema as a whole decides. In each case the old file is renamed and the game gets a new database
// at the usual path.
TEST_F(PrefsSafety, DatabasesOfOtherProgramsAreMovedAsideUnchanged) {
    struct Case {
        const char* label;
        const char* schema;
    };
    const Case cases[] = {
        {"other tables", "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('a','1');"},
        {"prefs of another shape", "CREATE TABLE prefs(id INTEGER PRIMARY KEY, setting TEXT);"},
        {"prefs plus more", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                            "WITHOUT ROWID; CREATE TABLE extra(x);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears what the case before left behind, so that exactly one moved file can be expected
        // below.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        Sql(Db(), c.schema);
        // The bytes are taken before opening, because merely switching a database to WAL mode
        // rewrites its header.
        const auto before = Files::ReadAll(Db());
        LogCapture log;
        EXPECT_TRUE(Prefs::Open(Db()));
        Prefs::SetInt("Money", 5);
        Prefs::Close();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("not the game's"), std::string::npos) << log.Lines()[0].text;
        const auto moved = Files::List(dir.path(), "prefs.db.foreign-*", false);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(Files::ReadAll(moved[0]), before) << "neither journal mode nor tables changed";
        // Opening again shows that the 5 went into the new file and not just into memory.
        ASSERT_TRUE(Prefs::Open(Db()));
        EXPECT_EQ(Prefs::GetInt("Money"), 5);
    }
}

TEST_F(PrefsSafety, TheGamesOwnAndEmptyDatabasesAreKept) {
    GameDatabase();
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("Money"), 250);
    Prefs::Close();
    // The file gets no tables, so nothing marks it as another program's and it may be used in
    // place.
    Sql(dir / "empty.db", "PRAGMA user_version=0;");
    ASSERT_TRUE(Prefs::Open(dir / "empty.db"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Aside(), 0u);
}

// A folder can be renamed as easily as a file, but it may hold things of the player's. Open
// returns false, the values live in memory for the run, and the raised notice tells that they will
// not be saved.
TEST_F(PrefsSafety, AFolderNamedLikeTheDatabaseStaysWhereItIs) {
    fs::create_directories(Db() + "/inside");
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(Db()));
    Prefs::SetInt("Money", 3);
    EXPECT_EQ(Prefs::GetInt("Money"), 3) << "kept in memory";
    EXPECT_TRUE(fs::is_directory(Db() + "/inside"));
    EXPECT_EQ(Aside(), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(SaveNotice::Raised());
}

TEST_F(PrefsSafety, ADatabaseThatMayNotBeReadIsLeftAlone) {
    GameDatabase();
    const auto before = Files::ReadAll(Db());
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(Db().c_str(), 0);
    // The folder is open to everyone, so the other user could rename the database. That it stays
    // in place therefore shows restraint in Prefs and not a refusal by the system.
    EXPECT_EQ(test::AsUnprivileged([&]() -> std::string {
                  LogCapture log;
                  if (Prefs::Open(Db())) return "opened a file it may not read";
                  Prefs::SetInt("Money", 9);
                  if (Prefs::GetInt("Money") != 9) return "changes are not kept in memory";
                  Prefs::Close();
                  if (log.Lines().size() != 1) return std::to_string(log.Lines().size()) + " lines";
                  return SaveNotice::Raised() ? "" : "no notice";
              }),
              "");
    ::chmod(Db().c_str(), 0644);
    // The mode is restored first, since this comparison has to read the file again.
    EXPECT_EQ(Files::ReadAll(Db()), before);
    EXPECT_EQ(Aside(), 0u);
}

// The player's settings still apply for the run; nothing is written, nothing renamed.
TEST_F(PrefsSafety, AReadOnlyDatabaseIsReadAndChangesStayInMemory) {
    // Both cases matter because SQLite keeps its log in files beside the database, so a writable
    // file in a locked folder cannot be written normally either.
    for (const bool folderReadOnly : {false, true}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        GameDatabase();
        const auto before = Files::ReadAll(Db());
        ::chmod(dir.path().c_str(), folderReadOnly ? 0555 : 0777);
        ::chmod(Db().c_str(), folderReadOnly ? 0644 : 0444);
        test::HandOver(Db());
        EXPECT_EQ(test::AsUnprivileged([&]() -> std::string {
                      LogCapture log;
                      // False here does not mean that nothing was read: it says that changes will
                      // not be stored, while the checks below still find the saved values.
                      if (Prefs::Open(Db())) return "opened for writing";
                      if (Prefs::GetInt("Money") != 250) return "the stored money did not apply";
                      if (Prefs::GetString("HUDLayout") != "1;2;1;") return "the stored layout did not apply";
                      Prefs::SetInt("Money", 1);
                      if (Prefs::GetInt("Money") != 1) return "changes are not kept in memory";
                      Prefs::Close();
                      return log.Lines().size() == 1 ? "" : std::to_string(log.Lines().size()) + " lines";
                  }),
                  "");
        ::chmod(dir.path().c_str(), 0777);
        // The folder is writable again by now, which the next round needs to clear it.
        EXPECT_EQ(Files::ReadAll(Db()), before);
        EXPECT_EQ(Aside(), 0u);
    }
}

TEST_F(PrefsSafety, ValuesThatDoNotFitTheirTypeReadAsInvalidWithOneWarning) {
    GameDatabase();
    // The second column is the type: 1 for int, 2 for float, 3 for string. Low is one below the
    // smallest 32-bit int and Max is exactly the largest, so just the first is out of range. Huge
    // exceeds the largest float, about 3.4e38.
    Sql(Db(),
        "INSERT INTO prefs VALUES('CurrentVersion', 1, 1099511627776);"  // 2^40
        "INSERT INTO prefs VALUES('Low', 1, -2147483649);"
        "INSERT INTO prefs VALUES('Max', 1, 2147483647);"
        "INSERT INTO prefs VALUES('TextAsInt', 1, 'abc');"
        "INSERT INTO prefs VALUES('RealAsInt', 1, 2.5);"
        "INSERT INTO prefs VALUES('Huge', 2, 1e300);"
        "INSERT INTO prefs VALUES('Blob', 3, x'00ff');"
        "INSERT INTO prefs VALUES('Later', 9, 'a later build');");
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(Db()));
    ASSERT_EQ(log.Lines().size(), 1u);
    // The six are the keys looped over below. Max fits its type, and Later has a type this build
    // does not know, which is not counted as damage.
    EXPECT_NE(log.Lines()[0].text.find("6 stored value"), std::string::npos) << log.Lines()[0].text;
    for (const char* key : {"CurrentVersion", "Low", "TextAsInt", "RealAsInt", "Huge", "Blob"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Prefs::HasInvalidValue(key));
        EXPECT_FALSE(Prefs::HasKey(key));
        // Cutting 2^40 to 32 bits would give 0, and Low would turn into 2147483647. Getting -7
        // shows that the default was used instead.
        EXPECT_EQ(Prefs::GetInt(key, -7), -7) << "never wrapped into range";
    }
    EXPECT_EQ(Prefs::GetInt("Max"), 2147483647);
    EXPECT_FALSE(Prefs::HasInvalidValue("Later")) << "a later build's type is simply absent";
    EXPECT_EQ(Prefs::GetInt("Money"), 250);

    // A new value replaces the bad row and clears its mark, and the reopening below shows that
    // this reached the file.
    Prefs::SetInt("CurrentVersion", 3);
    EXPECT_FALSE(Prefs::HasInvalidValue("CurrentVersion"));
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("CurrentVersion"), 3);
}

TEST_F(PrefsSafety, IntegrityCheckSeesTheOpenDatabase) {
    GameDatabase();
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_TRUE(Prefs::CheckIntegrity());
    Prefs::Close();
    // The folder "none" does not exist, so Prefs falls back to memory and the check has to answer
    // false.
    EXPECT_FALSE(Prefs::Open(dir / "none/prefs.db"));
    EXPECT_FALSE(Prefs::CheckIntegrity()) << "a store in memory has no file to check";
}

}  // namespace
}  // namespace vl
