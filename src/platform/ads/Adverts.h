// The advertising service the game talks to; the built-in local provider unless another is set.
#pragma once

#include <memory>

#include "platform/ads/AdvertProvider.h"

namespace vl {

class Adverts {
public:
    static void SetProvider(std::unique_ptr<AdvertProvider> provider);
    // Never null: a LocalAdvertProvider is made on first use when none was set.
    [[nodiscard]] static AdvertProvider& Current();
};

}  // namespace vl
