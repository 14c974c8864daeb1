// The system clipboard's text, through the window layer; without a window (headless runs, tests) a
// clipboard of the process's own stands in, so copy and paste behave the same everywhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

class Clipboard {
public:
    // Pasted text beyond this is not read: nothing the game copies comes near it.
    static constexpr std::size_t kMaxTextBytes = 1u << 20;

    static bool SetText(std::string_view text);
    // Nothing when the clipboard holds no text or more than kMaxTextBytes.
    [[nodiscard]] static std::optional<std::string> GetText();
};

}  // namespace vl
