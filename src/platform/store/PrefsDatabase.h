// The preferences' SQLite file: recognising it as the game's own, opening it in WAL mode, loading
// and validating its rows, and the three writes the store makes. Used only by Prefs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vl {

using PrefValue = std::variant<std::int32_t, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct LoadedPrefs {
    PrefMap values;
    std::vector<std::string> invalid;  // keys whose stored value does not fit their type
};

enum class DatabaseVerdict {
    Ok,
    Corrupt,   // not a database, or a damaged one
    Foreign,   // a sound database of another program (other tables, another `prefs` shape)
    Denied,    // the file or its folder may not be read or written
    NotAFile,  // a folder or something else stands at the path
};

class PrefsDatabase {
public:
    PrefsDatabase() = default;
    ~PrefsDatabase() { Close(); }
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens (creating when absent) for reading and writing. Nothing in an existing file changes
    // before it is known to be the game's own and healthy. `error` says what went wrong.
    DatabaseVerdict Open(const std::string& path, LoadedPrefs& out, std::string& error);
    // Reads the game's own database without changing anything on disk, for a run that must keep
    // its changes in memory. False when it cannot be read or is not ours.
    static bool ReadOnly(const std::string& path, LoadedPrefs& out);
    void Close();

    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    bool Upsert(std::string_view key, const PrefValue& value);
    bool Remove(std::string_view key);
    bool RemoveAll();
    // One transaction around the writes between them, so they are kept all together or not at all.
    bool Begin();
    bool Commit();
    void Rollback();
    void Checkpoint();
    // SQLite's full integrity check of the open file.
    [[nodiscard]] bool IntegrityOk();
    // What the last failed write reported.
    [[nodiscard]] const std::string& lastError() const { return lastError_; }

private:
    bool Step(sqlite3_stmt* statement);
    bool Exec(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::string lastError_;
};

}  // namespace vl
