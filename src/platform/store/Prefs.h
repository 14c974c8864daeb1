// The stored preferences: a typed key-value store that outlives runs.
//
// Each key holds one value of one type (32-bit integer, 32-bit float, text). Setting a key with
// another type replaces it; reading with the wrong type or an absent key gives the default
// (0, 0.0f, "" unless the caller passes another). Every set is committed at once to an SQLite
// database in WAL mode, so a killed process loses nothing that was set. A corrupt database, or a
// database of another program, is moved aside with one warning and a fresh one started. One the
// game may not write (permissions, a read-only folder) is left untouched: what it holds is read
// when possible, changes live in memory for the run and the save notice is raised. A stored value
// that does not fit its type (a whole number beyond 32 bits) reads as absent, with one warning for
// the whole store. The game never fails to start because of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

enum class PrefType { None, Int, Float, String };

class Prefs {
public:
    [[nodiscard]] static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    [[nodiscard]] static float GetFloat(std::string_view key, float fallback = 0.0f);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    [[nodiscard]] static bool HasKey(std::string_view key);
    [[nodiscard]] static PrefType TypeOf(std::string_view key);
    // The key is stored with a value its type cannot hold; it reads as absent until it is set.
    [[nodiscard]] static bool HasInvalidValue(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Sets are already durable; this only folds the write-ahead log back into the database.
    static void Save();

    // Opens the database at `path` now (closing any open one). Without a call, the first use opens
    // prefs.db in the data folder. False when the store ended up in memory.
    static bool Open(const std::string& path);
    // Closes the database; the next use opens the default one again.
    static void Close();
    // The database file in use; empty while the store lives in memory or is closed.
    [[nodiscard]] static const std::string& DatabasePath();
    [[nodiscard]] static bool IsPersistent();
    // SQLite's full integrity check of the database in use; false while the store lives in memory.
    [[nodiscard]] static bool CheckIntegrity();

private:
    friend class PrefsBatch;
    static void BeginBatch();
    static void EndBatch();
};

// The sets and deletes made while a batch lives are stored as one change: a process killed at any
// moment keeps either all of them or none (a purchase never takes the money without the item).
// Batches nest; the outermost one commits when it ends. Readers see each set at once, as without one.
class PrefsBatch {
public:
    PrefsBatch() { Prefs::BeginBatch(); }
    ~PrefsBatch() { Prefs::EndBatch(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;
};

}  // namespace vl
