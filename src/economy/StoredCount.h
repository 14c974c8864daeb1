// Stored whole-number balances and counts: read, add, write back, without wrapping past the int range.
#pragma once

#include <cstdint>
#include <string_view>

namespace vl {

// Adds `amount` to the int stored under `key` (0 when absent), clamped to the 32-bit range, so a full
// purse never wraps to a negative balance. Returns the stored result.
std::int32_t AddStoredInt(std::string_view key, std::int64_t amount);

}  // namespace vl
