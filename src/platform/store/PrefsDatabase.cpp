/*
 * Opens one SQLite file, decides whether it is the game's, reads its rows into memory and then
 * writes through three prepared statements. Open checks in stages (kind of file, write access,
 * schema, log mode, damage, rows); the first failure ends it with a verdict and a reason, and the
 * members and the caller's `out` are assigned after the last stage. ReadOnly runs the same
 * Identify and LoadRows on a temporary handle. The write methods need a successful Open, can be
 * grouped between Begin and Commit, and return false on a closed store.
 */
#include "platform/store/PrefsDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace vl {
namespace {

constexpr int kBusyTimeoutMs = 1000;  // another process of the game briefly holding the lock

// Stored type codes; they are part of the file format.
enum : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

// The one table of the game's database, column by column as PRAGMA table_info reports it.
struct Column {
    const char* name;
    const char* type;
    int notNull;
    int primaryKey;
};
// Must stay in step with the CREATE TABLE in Open: a column changed in one place alone would make
// Identify call the game's own file Foreign at the next start.
constexpr Column kPrefsColumns[] = {{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};

// Finalizes on every path out of a function.
class Statement {
public:
    // A failed prepare leaves `st_` null, which sqlite3_finalize accepts, and keeps its code in
    // `rc_` for the caller to test before stepping.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    [[nodiscard]] int prepared() const { return rc_; }
    [[nodiscard]] sqlite3_stmt* get() const { return st_; }
    // Copies the text, because SQLite's pointer is good only until the next step. The length comes
    // from sqlite3_column_bytes, so embedded zero bytes survive; a NULL column gives an empty
    // string.
    [[nodiscard]] std::string Text(int column) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return t != nullptr ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st_, column))) : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

DatabaseVerdict FromCode(int code) {
    // Extended codes carry the primary code in their low byte, so the mask makes both kinds
    // comparable: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    // Only a file SQLite itself calls damaged is corrupt; anything else (permissions, a full or
    // failing disk, a lock) says nothing about the file and must leave it alone.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? DatabaseVerdict::Corrupt : DatabaseVerdict::Denied;
}

// A failed open may leave no handle to ask, so the code's general text stands in for the
// connection's own message.
std::string Message(sqlite3* db, int code) { return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code); }

// Ok when the file holds nothing, or exactly the game's `prefs` table.
DatabaseVerdict Identify(sqlite3* db, std::string& error, bool& hasTable) {
    hasTable = false;
    Statement objects(db, "SELECT type, name FROM sqlite_master");
    // `rc` starts as the prepare result, so a failed prepare skips the loop and reaches the same
    // error branch as a failed step. SQLITE_DONE is the one good way out; an empty file gets there
    // at once with `hasTable` false.
    int rc = objects.prepared();
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(objects.get())) != SQLITE_ROW) break;
        // Expects a single schema entry. That works because the table is WITHOUT ROWID: its
        // primary key is the table itself, while an ordinary table with a TEXT key would also list
        // an automatic index here and be refused.
        if (objects.Text(0) == "table" && objects.Text(1) == "prefs") hasTable = true;
        else {
            error = "it holds " + Log::Quote(objects.Text(0)) + " " + Log::Quote(objects.Text(1)) + ", which the game never makes";
            return DatabaseVerdict::Foreign;
        }
    }
    if (rc != SQLITE_DONE) {
        error = Message(db, rc);
        return FromCode(rc);
    }
    if (!hasTable) return DatabaseVerdict::Ok;
    Statement info(db, "PRAGMA table_info(prefs)");
    size_t count = 0;
    rc = info.prepared();
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(info.get())) != SQLITE_ROW) break;
        const bool same = count < std::size(kPrefsColumns) && info.Text(1) == kPrefsColumns[count].name &&
                          info.Text(2) == kPrefsColumns[count].type &&
                          sqlite3_column_int(info.get(), 3) == kPrefsColumns[count].notNull &&
                          sqlite3_column_int(info.get(), 5) == kPrefsColumns[count].primaryKey;
        ++count;
        if (!same) {
            error = "its prefs table has another shape";
            return DatabaseVerdict::Foreign;
        }
    }
    if (rc != SQLITE_DONE) {
        error = Message(db, rc);
        return FromCode(rc);
    }
    // Catches a table with too few columns: two matching ones pass the loop, but leave `count` at
    // 2 against the expected 3.
    if (count != std::size(kPrefsColumns)) {
        error = "its prefs table has another shape";
        return DatabaseVerdict::Foreign;
    }
    return DatabaseVerdict::Ok;
}

// One stored row as this build's type, or false when the value cannot be that type.
bool Decode(sqlite3_stmt* row, int type, PrefValue& out) {
    const int stored = sqlite3_column_type(row, 2);
    switch (type) {
        case kTypeInt: {
            if (stored != SQLITE_INTEGER) return false;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            // Compared in 64 bits before narrowing: 2147483647 is accepted, while 2147483648 is
            // refused and its key reported as invalid instead of wrapping to a negative number.
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        case kTypeFloat: {
            if (stored == SQLITE_NULL) {  // how SQLite keeps a NaN
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return false;
            const double v = sqlite3_column_double(row, 2);
            // A finite 1e39 is beyond the float range and is refused. Infinity passes, since a
            // float can hold it and Upsert may have stored it.
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) return false;
            out = static_cast<float>(v);
            return true;
        }
        case kTypeString: {
            if (stored != SQLITE_TEXT) return false;
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            out = std::string(t != nullptr ? t : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            return true;
        }
        default: return false;
    }
}

// Sorts each row of a known type into `values` or `invalid`, so one bad value does not stop the
// load. An SQLite error does stop it and is returned, possibly with `out` half filled; both
// callers therefore pass a local and move it on after success.
int LoadRows(sqlite3* db, LoadedPrefs& out) {
    Statement all(db, "SELECT key, type, value FROM prefs");
    int rc = all.prepared();
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(all.get())) != SQLITE_ROW) break;
        std::string key = all.Text(0);
        const int type = sqlite3_column_int(all.get(), 1);
        PrefValue value;
        // A type code this build does not know is a later build's: it reads as absent, quietly.
        if (type != kTypeInt && type != kTypeFloat && type != kTypeString) continue;
        if (Decode(all.get(), type, value)) out.values[std::move(key)] = std::move(value);
        else out.invalid.push_back(std::move(key));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsRegularOrAbsent(const std::string& path, bool& exists) {
    struct stat st {};
    // lstat looks at the path itself, so a symbolic link counts as not regular even when it leads
    // to a file. Any lstat failure is taken as absence, which leaves it to SQLite's open to report
    // the real trouble.
    exists = ::lstat(path.c_str(), &st) == 0;
    return !exists || S_ISREG(st.st_mode);
}

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // These three characters have a meaning in a URI and would cut or change the path. The
        // name a?b becomes file:a%3fb?immutable=1, where the last question mark alone starts the
        // parameters.
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool ReadWith(const std::string& name, int flags, LoadedPrefs& out) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK;
    if (ok) {
        std::string ignored;
        bool hasTable = false;
        LoadedPrefs loaded;
        // An empty database counts as read, with no values. Rows go to `loaded` first, so a failed
        // attempt leaves `out` as it was for the next one.
        ok = Identify(db, ignored, hasTable) == DatabaseVerdict::Ok && (!hasTable || LoadRows(db, loaded) == SQLITE_OK);
        if (ok) out = std::move(loaded);
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace

DatabaseVerdict PrefsDatabase::Open(const std::string& path, LoadedPrefs& out, std::string& error) {
    // Closing first means that a failed Open leaves the object closed, not still attached to the
    // previous file.
    Close();
    bool exists = false;
    if (!IsRegularOrAbsent(path, exists)) {
        error = "it is not a file";
        return DatabaseVerdict::NotAFile;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // `why` is taken by value because the caller may pass `error` itself, as the Identify check
    // does; moving from a reference to it would assign the string to itself.
    auto fail = [&](DatabaseVerdict verdict, std::string why) {
        error = std::move(why);
        sqlite3_close(db);
        return verdict;
    };
    // Success here does not prove the file is a database: SQLite reads the header at the first
    // query, so garbage shows up as SQLITE_NOTADB in Identify.
    if (rc != SQLITE_OK) return fail(FromCode(rc), Message(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite quietly falls back to a read-only handle when the system forbids writing, so a good
    // result code from the open is not enough.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(DatabaseVerdict::Denied, "it may only be read");

    // Nothing below may change a file before it is known to be ours.
    bool hasTable = false;
    if (const DatabaseVerdict v = Identify(db, error, hasTable); v != DatabaseVerdict::Ok) return fail(v, error);

    // WAL with NORMAL sync: a commit survives a killed process without an fsync per write, and a
    // power cut can lose only the last commits, never corrupt the file.
    {
        Statement wal(db, "PRAGMA journal_mode=WAL");
        rc = wal.prepared() == SQLITE_OK ? sqlite3_step(wal.get()) : wal.prepared();
        if (rc != SQLITE_ROW) return fail(FromCode(rc), Message(db, rc));
        if (wal.Text(0) != "wal") return fail(DatabaseVerdict::Denied, "no write-ahead log can be kept beside it");
    }
    // `value` is declared without a type so that SQLite stores what is bound unconverted; Decode
    // relies on this when it compares the stored type with the type code. For an existing table
    // the CREATE does nothing.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "  key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
    if ((rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(FromCode(rc), Message(db, rc));

    {
        Statement check(db, "PRAGMA quick_check");
        rc = check.prepared() == SQLITE_OK ? sqlite3_step(check.get()) : check.prepared();
        if (rc == SQLITE_ROW && check.Text(0) != "ok") return fail(DatabaseVerdict::Corrupt, "it is damaged");
        if (rc != SQLITE_ROW) return fail(FromCode(rc), Message(db, rc));
    }

    LoadedPrefs loaded;
    if ((rc = LoadRows(db, loaded)) != SQLITE_OK) return fail(FromCode(rc), Message(db, rc));

    // All three start as null so that the failure branch can finalize them whichever prepare
    // failed; finalizing null does nothing.
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    if ((rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                 SQLITE_PREPARE_PERSISTENT, &upsert, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove,
                                 nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &removeAll, nullptr)) !=
            SQLITE_OK) {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        return fail(FromCode(rc), Message(db, rc));
    }
    db_ = db;
    upsert_ = upsert;
    remove_ = remove;
    removeAll_ = removeAll;
    out = std::move(loaded);
    return DatabaseVerdict::Ok;
}

bool PrefsDatabase::ReadOnly(const std::string& path, LoadedPrefs& out) {
    bool exists = false;
    if (!IsRegularOrAbsent(path, exists) || !exists) return false;
    // A WAL database needs its shared-memory file; in a read-only folder that cannot be made, and
    // only an immutable open can still read what the file holds.
    return ReadWith(path, SQLITE_OPEN_READONLY, out) ||
           ReadWith(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, out);
}

void PrefsDatabase::Close() {
    // Statements go before the connection, because sqlite3_close refuses with SQLITE_BUSY while
    // any remain. Nulling the pointers makes a second Close harmless and lets the write methods
    // see that the store is closed.
    for (sqlite3_stmt** s : {&upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

bool PrefsDatabase::Upsert(std::string_view key, const PrefValue& value) {
    if (upsert_ == nullptr) return false;
    // SQLITE_TRANSIENT makes SQLite take its own copy, and the explicit size is needed because a
    // string_view need not end in a zero byte.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, kTypeInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, kTypeFloat);
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));  // NaN is stored as NULL
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kTypeString);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    return Step(upsert_);
}

bool PrefsDatabase::Remove(std::string_view key) {
    if (remove_ == nullptr) return false;
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return Step(remove_);
}

bool PrefsDatabase::RemoveAll() { return removeAll_ != nullptr && Step(removeAll_); }

// IMMEDIATE takes the write lock now, so a lock held by another process fails here, after the busy
// timeout, and not halfway through the writes.
bool PrefsDatabase::Begin() { return Exec("BEGIN IMMEDIATE"); }

bool PrefsDatabase::Commit() {
    if (Exec("COMMIT")) return true;
    // A failed COMMIT can leave the transaction open, which would make the next Begin fail.
    // Rollback bypasses Exec, so `lastError_` keeps the reason the commit failed.
    Rollback();
    return false;
}

void PrefsDatabase::Rollback() {
    // Autocommit is 0 only inside a transaction. SQLite ends one by itself after some errors, and
    // a ROLLBACK would then be an error of its own.
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool PrefsDatabase::Exec(const char* sql) {
    if (db_ == nullptr) return false;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    lastError_ = sqlite3_errmsg(db_);
    return false;
}

void PrefsDatabase::Checkpoint() {
    // PASSIVE copies what it can without waiting for other connections; what it cannot copy stays
    // in the log, so the result is not needed.
    if (db_ != nullptr) sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
}

bool PrefsDatabase::IntegrityOk() {
    if (db_ == nullptr) return false;
    Statement check(db_, "PRAGMA integrity_check");
    return check.prepared() == SQLITE_OK && sqlite3_step(check.get()) == SQLITE_ROW && check.Text(0) == "ok";
}


bool PrefsDatabase::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    // The message is read before the reset, while it still belongs to this step. Reset and clear
    // then run on failure too, leaving the statement ready for its next use.
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

}  // namespace vl
