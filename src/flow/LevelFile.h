// Reads a level from a file: a custom level file (scrambled, its last line the level) or the readable
// text the repository keeps (plain, one field per line).
#pragma once

#include <cstdint>
#include <string>

#include "flow/LevelFormat.h"

namespace vl::level {

inline constexpr std::uintmax_t kMaxLevelFileBytes = 8u << 20;  // more is not a level we made

enum class FileStatus { Read, Missing, Unreadable, TooLarge, NotALevel };

struct LevelFileResult {
    FileStatus status = FileStatus::Missing;
    Document document;  // filled when status is Read

    [[nodiscard]] bool ok() const { return status == FileStatus::Read; }
};

[[nodiscard]] LevelFileResult ReadLevelFile(const std::string& path);
// "cannot be read", "is not a level file" and the like, for a line naming the file.
[[nodiscard]] const char* Describe(FileStatus status);

}  // namespace vl::level
