// The graphics settings record, one per run, kept in "data.json" in the persistent data folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

struct SaveGame {
    static constexpr const char* kFileName = "data.json";

    // Declaration order is the member order of the file.
    std::string ResolutionSetting = "Med";  // "Low", "Med" or "High"
    std::string QualitySetting = "High";    // carried, read by nothing
    std::string ImageEffects = "No";        // bloom: "Yes" or "No"
    float Transparency = 1.0f;              // opacity of the on-screen controls, 0..1
    std::int32_t NativeWidth = 0;           // pixels; the screen size at construction
    std::int32_t NativeHeight = 0;

    SaveGame();

    // The current record; the first access loads it (a fresh one when no file exists).
    [[nodiscard]] static SaveGame& Instance();
    // Re-reads the file (or makes a fresh record) and replaces the current record.
    static SaveGame& Load();
    // Writes the current record; false (with one log line) when the file could not be written.
    static bool Save();
    // Drops the held record so the next Instance() loads again (tests, a changed data folder).
    static void Forget();

    // Compact JSON: the six members in declaration order, nothing else.
    [[nodiscard]] std::string ToJson() const;
    // Members present with a valid value are kept, the rest take fresh values; anything wrong
    // (unparsable text, a wrong type, a missing member) gives one warning naming `path`.
    [[nodiscard]] static SaveGame FromJson(std::string_view text, const std::string& path);
    // The same, with `usable` false when the text is not a record at all (so the file is not
    // overwritten before it has been kept aside).
    [[nodiscard]] static SaveGame FromJson(std::string_view text, const std::string& path, bool& usable);

private:
    static std::optional<SaveGame>& Held();
};

}  // namespace vl
