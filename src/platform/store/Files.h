// Plain file access for the game: joins, reads, atomic writes and listings. Nothing here throws;
// a failure returns an empty result or false, with at most one log line per call.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

// What one listing may cost: a folder picked by the player may be the root of the disk.
struct FileListLimits {
    int maxDepth = 8;                // folder levels below the listed one
    std::size_t maxEntries = 20000;  // directory entries looked at
    std::size_t maxMatches = 2000;   // paths returned
    double maxSeconds = 2.0;         // wall-clock time
};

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

    // A path for a log line: quoted and escaped (a file name may hold a newline), long enough for
    // any real path.
    [[nodiscard]] static std::string Quoted(std::string_view path);

    // Renames a regular file to "<path>.<tag>-<local time>" (with a counter when taken) and gives
    // the new path; empty, and nothing renamed, when `path` is not a regular file or the rename
    // fails. Folders and links are never moved.
    [[nodiscard]] static std::string MoveAside(const std::string& path, std::string_view tag);

    // Removes the temporary files WriteAtomic leaves behind when the process dies mid-write
    // (".NAME.tmp-XXXXXX", regular files only) directly in `folder`; nothing else is touched.
    // Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& folder);

    using ListLimits = FileListLimits;

    // Files (not folders) in `folder` whose name matches the glob `pattern` ("*.clv"; '*', '?',
    // '[...]'; a leading '.' only matches an explicit '.'), below it too when `recursive`.
    // Full paths, sorted. Symbolic links to folders are not followed, so loops cannot hang.
    // A missing or unreadable folder lists what it can with at most one log line; a listing cut
    // short by `limits` returns what it found so far with one warning.
    [[nodiscard]] static std::vector<std::string> List(const std::string& folder, std::string_view pattern,
                                                       bool recursive, const ListLimits& limits = {});

    struct Listing {
        std::vector<std::string> paths;  // sorted
        std::string warning;             // the one line List would log; empty when none
        bool complete = true;            // false when `limits` cut it short
    };
    // List without logging, safe to run off the main thread.
    [[nodiscard]] static Listing Scan(const std::string& folder, std::string_view pattern, bool recursive,
                                      const ListLimits& limits = {});
};

}  // namespace vl
