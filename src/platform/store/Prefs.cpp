#include "platform/store/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <variant>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"

namespace vl {
namespace {

constexpr const char* kDatabaseName = "prefs.db";
constexpr int kBusyTimeoutMs = 1000;  // another process of the game briefly holding the lock

// Stored type codes; they are part of the file format.
enum : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

using Value = std::variant<std::int32_t, float, std::string>;

struct OpenResult {
    bool ok = false;
    bool unreadable = false;  // the file is there but is not a usable database
    std::string error;
};

class Store {
public:
    ~Store() { Close(); }

    void EnsureOpen() {
        if (!attempted_) Open(DataFolder::Join(kDatabaseName));
    }

    bool Open(const std::string& path) {
        Close();
        attempted_ = true;
        OpenResult result = TryOpen(path);
        if (result.ok) return true;

        if (result.unreadable && Files::Exists(path)) {
            const std::string aside = MoveAside(path);
            if (!aside.empty()) {
                OpenResult fresh = TryOpen(path);
                if (fresh.ok) {
                    Log::Warn("PREFS: the preferences database " + path + " could not be read (" + result.error +
                              "); it was moved to " + aside + " and a fresh one started");
                    return true;
                }
                result.error += "; a fresh one failed too: " + fresh.error;
            } else {
                result.error += "; it could not be moved aside";
            }
        }
        Log::Warn("PREFS: cannot use a preferences database at " + path + " (" + result.error +
                  "); preferences last only until the game quits");
        return false;
    }

    void Close() {
        for (sqlite3_stmt** s : {&upsert_, &remove_, &removeAll_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_ != nullptr) sqlite3_close(db_);
        db_ = nullptr;
        path_.clear();
        cache_.clear();
        attempted_ = false;
        writeWarned_ = false;
    }

    const Value* Find(std::string_view key) {
        EnsureOpen();
        auto it = cache_.find(key);
        return it == cache_.end() ? nullptr : &it->second;
    }

    void Set(std::string_view key, Value value) {
        EnsureOpen();
        if (upsert_ != nullptr) {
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
            Run(upsert_, key);
        }
        auto it = cache_.find(key);
        if (it != cache_.end()) it->second = std::move(value);
        else cache_.emplace(std::string(key), std::move(value));
    }

    void Delete(std::string_view key) {
        EnsureOpen();
        if (remove_ != nullptr) {
            sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            Run(remove_, key);
        }
        auto it = cache_.find(key);
        if (it != cache_.end()) cache_.erase(it);
    }

    void DeleteAll() {
        EnsureOpen();
        if (removeAll_ != nullptr) Run(removeAll_, "every key");
        cache_.clear();
    }

    void Checkpoint() {
        EnsureOpen();
        if (db_ != nullptr) sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    }

    const std::string& path() {
        return path_;
    }
    [[nodiscard]] bool persistent() const { return db_ != nullptr; }

private:
    OpenResult TryOpen(const std::string& path) {
        OpenResult r;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail = [&](int code) {
            r.error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            const int primary = code & 0xff;
            r.unreadable = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
                           primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_FORMAT;
            if (db != nullptr) sqlite3_close(db);
            return r;
        };
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // WAL with NORMAL sync: a commit survives a killed process without an fsync per write, and a
        // power cut can lose only the last commits, never corrupt the file.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS prefs("
            "  key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
        if ((rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check);
        const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        const bool healthy = verdict != nullptr && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
        sqlite3_finalize(check);
        if (!healthy) return fail(rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);

        std::map<std::string, Value, std::less<>> loaded;
        sqlite3_stmt* all = nullptr;
        if ((rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &all, nullptr)) != SQLITE_OK)
            return fail(rc);
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            std::string key(k != nullptr ? k : "", static_cast<size_t>(sqlite3_column_bytes(all, 0)));
            switch (sqlite3_column_int(all, 1)) {
                case kTypeInt: {
                    const sqlite3_int64 v = sqlite3_column_int64(all, 2);
                    loaded[key] = static_cast<std::int32_t>(v);
                    break;
                }
                case kTypeFloat:
                    loaded[key] = sqlite3_column_type(all, 2) == SQLITE_NULL
                                      ? std::numeric_limits<float>::quiet_NaN()
                                      : static_cast<float>(sqlite3_column_double(all, 2));
                    break;
                case kTypeString: {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
                    loaded[key] = std::string(t != nullptr ? t : "", static_cast<size_t>(sqlite3_column_bytes(all, 2)));
                    break;
                }
                default:
                    break;  // a row this build does not understand reads as absent
            }
        }
        sqlite3_finalize(all);
        if (rc != SQLITE_DONE) return fail(rc);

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
            return fail(rc);
        }
        db_ = db;
        upsert_ = upsert;
        remove_ = remove;
        removeAll_ = removeAll;
        path_ = path;
        cache_ = std::move(loaded);
        r.ok = true;
        return r;
    }

    // Renames the database and its journal files with a time-stamped suffix; the old write-ahead
    // log must go too, or the fresh database would replay it.
    static std::string MoveAside(const std::string& path) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32] = {};
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string aside = path + ".corrupt-" + stamp;
        for (int n = 1; Files::Exists(aside); ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
        if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string from = path + suffix;
            if (Files::Exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0)
                Files::Remove(from);
        }
        return aside;
    }

    void Run(sqlite3_stmt* statement, std::string_view what) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE && !writeWarned_) {
            writeWarned_ = true;
            Log::Warn("PREFS: could not store " + std::string(what) + " (" + sqlite3_errmsg(db_) +
                      "); changes last only until the game quits");
        }
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::string path_;
    std::map<std::string, Value, std::less<>> cache_;
    bool attempted_ = false;
    bool writeWarned_ = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

template <class T>
const T* Typed(std::string_view key) {
    const Value* v = TheStore().Find(key);
    return v != nullptr ? std::get_if<T>(v) : nullptr;
}

}  // namespace

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) {
    const auto* v = Typed<std::int32_t>(key);
    return v != nullptr ? *v : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) {
    const auto* v = Typed<float>(key);
    return v != nullptr ? *v : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    const auto* v = Typed<std::string>(key);
    return v != nullptr ? *v : std::string(fallback);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) { TheStore().Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { TheStore().Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { TheStore().Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) { return TheStore().Find(key) != nullptr; }

PrefType Prefs::TypeOf(std::string_view key) {
    const Value* v = TheStore().Find(key);
    if (v == nullptr) return PrefType::None;
    if (std::holds_alternative<std::int32_t>(*v)) return PrefType::Int;
    if (std::holds_alternative<float>(*v)) return PrefType::Float;
    return PrefType::String;
}

void Prefs::DeleteKey(std::string_view key) { TheStore().Delete(key); }
void Prefs::DeleteAll() { TheStore().DeleteAll(); }
void Prefs::Save() { TheStore().Checkpoint(); }
bool Prefs::Open(const std::string& path) { return TheStore().Open(path); }
void Prefs::Close() { TheStore().Close(); }
const std::string& Prefs::DatabasePath() { return TheStore().path(); }
bool Prefs::IsPersistent() {
    TheStore().EnsureOpen();
    return TheStore().persistent();
}

}  // namespace vl
