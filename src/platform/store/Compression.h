// Deflate and a bounded inflate (zlib's stream format) and its CRC-32, for text handed between
// players: the only place zlib is seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

enum class InflateStatus { Ok, Corrupt, TooLarge };

struct InflateResult {
    InflateStatus status = InflateStatus::Corrupt;
    std::string data;  // filled when Ok
};

class Compression {
public:
    [[nodiscard]] static std::string Deflate(std::string_view data);
    // Stops as soon as the output would pass `maxBytes`, so a small input that inflates to gigabytes
    // costs at most `maxBytes` of memory. Trailing bytes after the stream's end are Corrupt.
    [[nodiscard]] static InflateResult Inflate(std::string_view data, std::size_t maxBytes);
    [[nodiscard]] static std::uint32_t Crc32(std::string_view data);
};

}  // namespace vl
