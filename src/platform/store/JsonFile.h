// Bounded reading of JSON that comes from outside the program (data.json, template files, ghost
// files, input scripts): the size is checked before anything is read, the nesting depth before the
// parser runs, and error messages quote at most a short, escaped excerpt of any value. Nothing here
// throws.
//
//   const auto doc = JsonFile::Read(path);               // or JsonFile::Parse(text)
//   if (!doc.ok()) { Log::Warn("STORE: " + doc.error); return defaults; }
//   ... doc.value ...
//   error = "\"speed\" must be a number, not " + JsonFile::Describe(member);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vl {

struct JsonLimits {
    std::size_t maxBytes = std::size_t{8} << 20;  // bytes of text, default 8 MiB
    int maxDepth = 64;                            // arrays and objects inside each other, default 64
};

template <class J>
struct JsonResult {
    J value;            // null when there is an error
    std::string error;  // empty on success

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Raw bytes of a file read under a size limit, for readers with a parser of their own.
struct TextResult {
    std::string text;
    std::string error;  // "PATH: reason"; empty on success

    [[nodiscard]] bool ok() const { return error.empty(); }
};

class JsonFile {
public:
    using Json = nlohmann::json;
    using OrderedJson = nlohmann::ordered_json;  // keeps member order, for files people edit

    // Errors read "line L, column C: reason" (or just the reason when it has no place).
    template <class J = Json>
    [[nodiscard]] static JsonResult<J> Parse(std::string_view text, const JsonLimits& limits = {});

    // As Parse, with "PATH: " leading every error. Only regular files are read (a folder, a device
    // or a pipe is refused without reading from it), and a file larger than the limit is refused
    // before any of it is read.
    template <class J = Json>
    [[nodiscard]] static JsonResult<J> Read(const std::string& path, const JsonLimits& limits = {});

    [[nodiscard]] static TextResult ReadText(const std::string& path, std::size_t maxBytes);

    // A value for an error message, at most about maxBytes long: 3, true, "abc" (escaped, cut with
    // `... (N bytes)`), [1,2,...] or {"a":1,...}.
    template <class J>
    [[nodiscard]] static std::string Excerpt(const J& value, std::size_t maxBytes = kExcerptBytes);
    // The type name and the excerpt: `number 3`, `string "abc"`, `array [1]`.
    template <class J>
    [[nodiscard]] static std::string Describe(const J& value, std::size_t maxBytes = kExcerptBytes);

    static constexpr std::size_t kExcerptBytes = 48;
};

}  // namespace vl
