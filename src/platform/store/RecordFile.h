// A file the game reads whole at start and rewrites whole on every change (the settings file),
// guarded so that a file the game could not read is never overwritten by a fresh record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

enum class RecordFileState {
    NotRead,     // Read() was not called yet: writes go ahead
    Absent,      // no file: writes create it
    Read,        // read and understood
    Corrupt,     // read, but not a record: moved aside before the first write
    Unreadable,  // there but not readable (permissions, a folder in its place): never written
};

class RecordFile {
public:
    explicit RecordFile(std::string path) : path_(std::move(path)) {}

    // The text, or nothing when the file is absent, unreadable or larger than `maxBytes` (one
    // warning for the last two). The state remembers which.
    [[nodiscard]] std::optional<std::string> Read(std::uintmax_t maxBytes);
    // The reader could not use the text it was given.
    void MarkCorrupt() { state_ = RecordFileState::Corrupt; }

    // Replaces the file atomically. A corrupt file is first moved to "<name>.unreadable-<time>"
    // (one warning); an unreadable one is left alone and false is returned (Read() gave the one
    // warning; the save notice is raised). False also when the data cannot be written.
    bool Write(std::string_view text);

    [[nodiscard]] RecordFileState state() const { return state_; }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
    RecordFileState state_ = RecordFileState::NotRead;
};

}  // namespace vl
