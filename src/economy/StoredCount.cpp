/*
 * Adds to a stored integer in 64-bit arithmetic and saturates the result.
 */
#include "economy/StoredCount.h"

#include <algorithm>
#include <limits>

#include "platform/store/Prefs.h"

namespace vl {

std::int32_t AddStoredInt(std::string_view key, std::int64_t amount) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // The amount is clamped first so that the 64-bit sum itself cannot overflow; 2147483647 plus 1
    // then stores 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(Prefs::GetInt(key)) + std::clamp(amount, kMin, kMax);
    const auto result = static_cast<std::int32_t>(std::clamp(sum, kMin, kMax));
    Prefs::SetInt(key, result);
    return result;
}

}  // namespace vl
