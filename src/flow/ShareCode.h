// A level as one line of text a player can paste into a chat: "VL1." then base64url of the level
// text's CRC-32 and length (4 bytes each, big-endian) and the deflated text. Reading refuses, with
// one message for the player, anything that is not exactly such a code within the size bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "flow/LevelFormat.h"

namespace vl {

class ShareCode {
public:
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxCodeChars = 256u << 10;  // a full level of 5000 pieces fits
    static constexpr std::size_t kMaxLevelBytes = 1u << 20;   // of level text once inflated

    // Interface texts of a refused code.
    static constexpr const char* kNotACode = "That is not a level code.";
    static constexpr const char* kNewerVersion = "That code is from a newer version of the game.";
    static constexpr const char* kTooLarge = "That code is too large to be a level.";
    static constexpr const char* kDamaged = "That code is damaged or incomplete.";
    static constexpr const char* kNoLevel = "That code holds no level.";

    struct Result {
        bool ok = false;
        level::Document level;  // filled when ok
        std::string message;    // why it was refused
    };

    // Empty when the level's text is over kMaxLevelBytes or its code over kMaxCodeChars.
    [[nodiscard]] static std::string Encode(const level::Document& level);
    // Surrounding white space (a pasted line break) and white space inside (a wrapped line) are
    // ignored.
    [[nodiscard]] static Result Decode(std::string_view code);
};

}  // namespace vl
