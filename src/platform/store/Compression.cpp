/*
 * Packs text into zlib streams, unpacks them under a size limit and computes checksums. No state
 * is kept between calls, and zlib failures come back as an empty string or a status.
 */
#include "platform/store/Compression.h"

#include <zlib.h>

#include <algorithm>

namespace vl {

namespace {

constexpr std::size_t kChunkBytes = 16 * 1024;

const Bytef* In(std::string_view data) { return reinterpret_cast<const Bytef*>(data.data()); }

// zlib counts in uInt; the texts handed to it here are far below that.
uInt Size(std::size_t bytes) { return static_cast<uInt>(std::min<std::size_t>(bytes, 0xFFFFFFFFu)); }

}  // namespace

std::string Compression::Deflate(std::string_view data) {
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    std::string out(bound, '\0');
    // bound goes in as the buffer's capacity and comes back as the length written. Even empty
    // input gives a non-empty stream, so an empty result means failure.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound, In(data), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(bound);
    return out;
}

InflateResult Compression::Inflate(std::string_view data, std::size_t maxBytes) {
    InflateResult result;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return result;
    stream.next_in = const_cast<Bytef*>(In(data));
    stream.avail_in = Size(data.size());
    std::string out;
    int code = Z_OK;
    // With maxBytes 20000, a full first pass yields 16384 bytes and the next has room for 3617;
    // reaching 20001 means TooLarge.
    while (code == Z_OK) {
        const std::size_t used = out.size();
        // One byte past the bound tells an exact fit from an overflow.
        const std::size_t room = std::min(kChunkBytes, maxBytes + 1 - used);
        out.resize(used + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = Size(room);
        code = inflate(&stream, Z_NO_FLUSH);
        out.resize(used + (room - stream.avail_out));
        if (out.size() > maxBytes) {
            inflateEnd(&stream);
            result.status = InflateStatus::TooLarge;
            return result;
        }
    }
    // Truncated input ends the loop with Z_BUF_ERROR once inflate can make no progress; that,
    // damaged data and leftover input keep the default Corrupt.
    const bool whole = code == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) return result;
    result.status = InflateStatus::Ok;
    result.data = std::move(out);
    return result;
}

std::uint32_t Compression::Crc32(std::string_view data) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), In(data), Size(data.size())));
}

}  // namespace vl
