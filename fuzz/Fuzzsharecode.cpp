// Any bytes as a pasted level code: reading refuses or accepts without failing unsafely, never
// inflates past its bound, and an accepted level encodes to a code that reads back as the same level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "flow/LevelFormat.h"
#include "flow/ShareCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const vl::ShareCode::Result read = vl::ShareCode::Decode(raw);
    if (read.ok == read.message.empty()) std::abort();
    if (!read.ok) return 0;
    const std::string text = vl::level::Format(read.level);
    if (text.size() > vl::ShareCode::kMaxLevelBytes) std::abort();
    const vl::ShareCode::Result again = vl::ShareCode::Decode(vl::ShareCode::Encode(read.level));
    if (!again.ok || vl::level::Format(again.level) != text) std::abort();
    return 0;
}
