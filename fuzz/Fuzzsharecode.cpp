// Any bytes as a pasted level code: reading refuses or accepts without failing unsafely and never
// inflates past its bound; an accepted level encodes to a code that reads back as the same level.
// The same bytes as a level's text: its code reads back as that level, and a code with one byte
// changed is refused or read, never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/LevelFormat.h"
#include "flow/ShareCode.h"

namespace {

void RoundTrip(const vl::level::Document& level) {
    const std::string code = vl::ShareCode::Encode(level);
    if (code.empty()) return;  // too large for a code
    const vl::ShareCode::Result back = vl::ShareCode::Decode(code);
    if (!back.ok || vl::level::Format(back.level) != vl::level::Format(level)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const vl::ShareCode::Result read = vl::ShareCode::Decode(raw);
    if (read.ok != read.message.empty()) std::abort();
    if (read.ok) {
        if (vl::level::Format(read.level).size() > vl::ShareCode::kMaxLevelBytes) std::abort();
        RoundTrip(read.level);
    }

    const vl::level::Document level = vl::level::Parse(raw);
    if (level.version != vl::level::kVersion) return 0;
    RoundTrip(level);
    std::string code = vl::ShareCode::Encode(level);
    if (code.size() > 4 && size > 0) {
        code[4 + data[0] % (code.size() - 4)] ^= static_cast<char>(size > 1 ? data[1] | 1 : 1);
        const vl::ShareCode::Result changed = vl::ShareCode::Decode(code);
        if (changed.ok != changed.message.empty()) std::abort();
    }
    return 0;
}
