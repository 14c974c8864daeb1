// Plain file access for the game: joins, reads, atomic writes and listings. Nothing here throws;
// a failure returns an empty result or false, with at most one log line per call.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class Files {
public:
    // Joins with one '/' between parts; an absolute later part does not discard earlier ones.
    [[nodiscard]] static std::string Join(std::string_view a, std::string_view b);
    [[nodiscard]] static std::string Join(std::initializer_list<std::string_view> parts);

    [[nodiscard]] static bool Exists(const std::string& path);
    [[nodiscard]] static bool IsFolder(const std::string& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool MakeFolders(const std::string& path);

    // The whole file, or nothing when it is missing or unreadable.
    [[nodiscard]] static std::optional<std::string> ReadAll(const std::string& path);

    // Lines split at '\n' with a trailing '\r' removed; a final newline does not start another line.
    [[nodiscard]] static std::optional<std::vector<std::string>> ReadLines(const std::string& path);

    // The last line as ReadLines would give it ("" for an empty file), read backwards from the end
    // so a huge file is never loaded whole.
    [[nodiscard]] static std::optional<std::string> ReadLastLine(const std::string& path);

    // Replaces the file so that a crash at any moment leaves either the old or the new content:
    // a temporary file in the same folder is written, flushed to disk, renamed over the target,
    // and the folder is flushed. False (and one log line) on failure; the old file is untouched.
    static bool WriteAtomic(const std::string& path, std::string_view data);

    static bool Remove(const std::string& path);

    // Files (not folders) in `folder` whose name matches the glob `pattern` ("*.clv"; '*', '?',
    // '[...]'; a leading '.' only matches an explicit '.'), below it too when `recursive`.
    // Full paths, sorted. Symbolic links to folders are not followed, so loops cannot hang.
    // A missing or unreadable folder lists what it can with at most one log line.
    [[nodiscard]] static std::vector<std::string> List(const std::string& folder, std::string_view pattern,
                                                       bool recursive);
};

}  // namespace vl
