/*
 * Serves typed key-value preferences from memory and writes changes through to a database. The
 * static Prefs functions forward to a single Store, which opens the database on first use, loads
 * its values into cache_ and answers reads from there. Set and the deletes try the database first
 * and then change the cache whether or not that worked, so the run goes on with the new values
 * when saving fails. Batches group only the database writes; the cache changes at once. Close
 * returns the store to its unopened state.
 */
#include "platform/store/Prefs.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <variant>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/PrefsDatabase.h"
#include "platform/store/SaveNotice.h"

namespace vl {
namespace {

constexpr const char* kDatabaseName = "prefs.db";

using Value = PrefValue;

// Bit for bit, so 0.0f and -0.0f stay two values and a NaN is always stored again.
bool SameValue(const Value& a, const Value& b) {
    // Types are compared first: an int 1 and a float 1.0f differ, and std::get<float>(b) would
    // throw on another type.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b)) && *f == *f;
    return a == b;
}

class Store {
public:
    ~Store() { Close(); }

    // A failed open is not retried here, as attempted_ stays set until Close. After Close the next
    // access opens the default database, even if an explicit Open had chosen another path.
    void EnsureOpen() {
        // A data folder that cannot be written has been reported once already, with its cause.
        if (!attempted_) Open(DataFolder::Join(kDatabaseName), !DataFolder::IsWritable());
    }

    // Starts from a closed, empty store. A corrupt or foreign file is renamed and the open tried
    // once more on the freed path; after other failures the file stays in place. quiet silences
    // only the final warning, not the one about a moved file or the save notice.
    bool Open(const std::string& path, bool quiet) {
        Close();
        attempted_ = true;
        LoadedPrefs loaded;
        std::string error;
        const DatabaseVerdict verdict = db_.Open(path, loaded, error);
        if (verdict == DatabaseVerdict::Ok) {
            Adopt(path, std::move(loaded));
            return true;
        }
        if (verdict == DatabaseVerdict::Corrupt || verdict == DatabaseVerdict::Foreign) {
            const bool corrupt = verdict == DatabaseVerdict::Corrupt;
            const std::string aside = MoveAside(path, corrupt ? "corrupt" : "foreign");
            if (!aside.empty()) {
                LoadedPrefs fresh;
                std::string freshError;
                if (db_.Open(path, fresh, freshError) == DatabaseVerdict::Ok) {
                    Log::Warn("PREFS: " + Files::Quoted(path) + (corrupt ? " could not be read (" : " is not the game's (") + error +
                              "); it was moved to " + Files::Quoted(aside) + " and a fresh one started");
                    Adopt(path, std::move(fresh));
                    return true;
                }
                error += "; a fresh one failed too: " + freshError;
            } else {
                error += "; it could not be moved aside";
            }
        } else {
            // The file may only be refused to us, not broken: it stays as it is, and what it holds
            // still applies for this run.
            PrefsDatabase::ReadOnly(path, loaded);
            Adopt({}, std::move(loaded));
        }
        if (!quiet)
            Log::Warn("PREFS: cannot use the preferences database " + Files::Quoted(path) + " (" + error +
                      "); settings and progress will not be saved");
        SaveNotice::Raise();
        return false;
    }

    void Close() {
        // With the depth back at 0, an EndBatch still to come from an earlier batch does nothing.
        batchDepth_ = 0;
        db_.Close();
        path_.clear();
        cache_.clear();
        invalid_.clear();
        attempted_ = false;
        writeWarned_ = false;
    }

    // The pointer leads into cache_ and holds until that entry is erased or the cache is replaced,
    // so callers use it at once and hand out copies.
    const Value* Find(std::string_view key) {
        EnsureOpen();
        auto it = cache_.find(key);
        return it == cache_.end() ? nullptr : &it->second;
    }

    bool IsInvalid(std::string_view key) {
        EnsureOpen();
        return invalid_.find(key) != invalid_.end();
    }

    void Set(std::string_view key, Value value) {
        EnsureOpen();
        auto it = cache_.find(key);
        // The database already holds what the cache does (a failed write has warned, and then every
        // set tries again), so storing the same value again is a commit for nothing: a shotgun's
        // pellets store one total each.
        if (it != cache_.end() && !writeWarned_ && SameValue(it->second, value)) return;
        if (db_.isOpen() && !db_.Upsert(key, value)) WriteFailed(key);
        // A new value replaces the unusable one, so the key no longer counts as invalid.
        if (auto bad = invalid_.find(key); bad != invalid_.end()) invalid_.erase(bad);
        if (it != cache_.end()) it->second = std::move(value);
        else cache_.emplace(std::string(key), std::move(value));
    }

    // Asks the database even when the key is not cached: a stored value that did not fit its type
    // is absent from the cache but may still have a row.
    void Delete(std::string_view key) {
        EnsureOpen();
        if (db_.isOpen() && !db_.Remove(key)) WriteFailed(key);
        if (auto bad = invalid_.find(key); bad != invalid_.end()) invalid_.erase(bad);
        auto it = cache_.find(key);
        if (it != cache_.end()) cache_.erase(it);
    }

    void DeleteAll() {
        EnsureOpen();
        if (db_.isOpen() && !db_.RemoveAll()) WriteFailed("every key");
        cache_.clear();
        invalid_.clear();
    }

    // Batches nest by counting: for two begins and two ends the depth goes 1, 2, 1, 0; only the
    // first step begins a transaction and only the last commits it.
    void BeginBatch() {
        EnsureOpen();
        if (batchDepth_++ == 0 && db_.isOpen() && !db_.Begin()) WriteFailed("a batch of changes");
    }

    void EndBatch() {
        if (batchDepth_ == 0) return;  // the store was closed inside the batch
        if (--batchDepth_ == 0 && db_.isOpen() && !db_.Commit()) WriteFailed("a batch of changes");
    }

    void Checkpoint() {
        if (batchDepth_ > 0) return;  // a checkpoint cannot run inside the open transaction
        EnsureOpen();
        db_.Checkpoint();
    }

    bool IntegrityOk() {
        EnsureOpen();
        return db_.IntegrityOk();
    }

    const std::string& path() { return path_; }
    [[nodiscard]] bool persistent() const { return db_.isOpen(); }

private:
    // Keys with invalid values are kept in invalid_, which lets HasInvalidValue tell them from
    // keys that were never stored. The log line reads front() before the move below empties the
    // strings.
    void Adopt(const std::string& path, LoadedPrefs loaded) {
        path_ = path;
        cache_ = std::move(loaded.values);
        invalid_.clear();
        if (loaded.invalid.empty()) return;
        // Wrapping a value into range would turn it into another, valid-looking one.
        Log::Warn("PREFS: " + std::to_string(loaded.invalid.size()) +
                  " stored value(s) do not fit their type and read as absent (first: " + Log::Quote(loaded.invalid.front()) +
                  ")");
        invalid_.insert(std::make_move_iterator(loaded.invalid.begin()), std::make_move_iterator(loaded.invalid.end()));
    }

    // Renames the database and its journal files; the old write-ahead log must go too, or the
    // fresh database would replay it.
    static std::string MoveAside(const std::string& path, std::string_view tag) {
        const std::string aside = Files::MoveAside(path, tag);
        if (aside.empty()) return {};
        // The suffix goes after the new name: with prefs.db moved to A, prefs.db-wal becomes A-wal
        // and stays paired with it. A journal file that cannot be renamed is removed instead.
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string from = path + suffix;
            if (Files::Exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) Files::Remove(from);
        }
        return aside;
    }

    // Logs and raises the notice once until the next Close. A later success does not clear the
    // flag, and while it is set, Set writes equal values too.
    void WriteFailed(std::string_view what) {
        if (writeWarned_) return;
        writeWarned_ = true;
        Log::Warn("PREFS: could not store " + Log::Quote(what) + " (" + db_.lastError() +
                  "); settings and progress will not be saved");
        SaveNotice::Raise();
    }

    PrefsDatabase db_;
    std::string path_;
    std::map<std::string, Value, std::less<>> cache_;
    std::set<std::string, std::less<>> invalid_;
    bool attempted_ = false;
    bool writeWarned_ = false;
    int batchDepth_ = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Null for a missing key and for one of another type; nothing is converted. After SetInt("a", 3),
// GetFloat("a", 1.5f) gives 1.5 although HasKey("a") is true.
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

// None also stands for a key whose stored value is invalid, since such keys are not in the cache.
PrefType Prefs::TypeOf(std::string_view key) {
    const Value* v = TheStore().Find(key);
    if (v == nullptr) return PrefType::None;
    if (std::holds_alternative<std::int32_t>(*v)) return PrefType::Int;
    if (std::holds_alternative<float>(*v)) return PrefType::Float;
    return PrefType::String;
}

void Prefs::DeleteKey(std::string_view key) { TheStore().Delete(key); }
void Prefs::DeleteAll() { TheStore().DeleteAll(); }
// Set has already handed its value to the database, so this only asks for a checkpoint, and inside
// a batch it does nothing.
void Prefs::Save() { TheStore().Checkpoint(); }
void Prefs::BeginBatch() { TheStore().BeginBatch(); }
void Prefs::EndBatch() { TheStore().EndBatch(); }
bool Prefs::Open(const std::string& path) { return TheStore().Open(path, false); }
bool Prefs::HasInvalidValue(std::string_view key) { return TheStore().IsInvalid(key); }
bool Prefs::CheckIntegrity() { return TheStore().IntegrityOk(); }
void Prefs::Close() { TheStore().Close(); }
// Does not open the store, so the path is empty before first use.
const std::string& Prefs::DatabasePath() { return TheStore().path(); }
// Opens first, as persistent() only looks at the current state and would answer for a store not
// yet opened.
bool Prefs::IsPersistent() {
    TheStore().EnsureOpen();
    return TheStore().persistent();
}

}  // namespace vl
