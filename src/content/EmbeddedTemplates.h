// The template files kept in the repository (src/content/templates), built into the program so the
// game finds them wherever it runs, and registered with the engine's templates.
#pragma once

#include <span>
#include <string_view>

namespace vl {
class Engine;
}

namespace vl::content {

struct EmbeddedTemplateFile {
    std::string_view name;  // the file's name without ".json": the template's name
    std::string_view path;  // the file in the source tree, where "Save template" writes
    std::string_view text;
};

[[nodiscard]] std::span<const EmbeddedTemplateFile> TemplateFilesInRepository();
// Registers every one of them; each problem is one warning naming the file.
void RegisterTemplateFiles(Engine& engine);

}  // namespace vl::content
