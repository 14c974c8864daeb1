// The level files kept in the repository (src/content/levels), built into the program so the game
// finds them wherever it runs.
#pragma once

#include <span>
#include <string_view>

namespace vl::content {

struct LevelFile {
    std::string_view name;  // the file's name without its extension
    std::string_view text;  // the level text, one field per line
};

[[nodiscard]] std::span<const LevelFile> LevelFiles();
// The text of the named level file; empty when there is none.
[[nodiscard]] std::string_view LevelFileText(std::string_view name);

}  // namespace vl::content
