/*
 * Brightness follows the time counted in t, and the flare is enabled again on each frame.
 */
#include "effects/ScopeFlare.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/LensFlare.h"

namespace vl {

VL_FIELDS(ScopeFlare, lensflare)

namespace {

constexpr float kFullBrightness = 0.4f;
constexpr float kRiseSeconds = 1.0f;

}  // namespace

void ScopeFlare::OnFrame() {
    if (!lensflare) return;
    lensflare->SetEnabled(true);
    // At t = 0.5 this gives 0.4 * 0.5 = 0.2; from 1 s on it stays 0.4.
    lensflare->brightness = kFullBrightness * std::min(t, kRiseSeconds);
    t += Time::Delta();
}

}  // namespace vl
