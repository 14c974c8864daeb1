// Shows an advert while holding its scene's world still, as the open shop does: nothing in play moves
// behind the advert, and the hold goes when the advert closes however it ends.
#pragma once

#include "platform/ads/AdvertProvider.h"
#include "platform/core/Component.h"

namespace vl {

// False when the service had nothing to show; then nothing is held and no callback runs.
bool ShowHoldingTheWorld(AdvertKind kind, AdvertCallbacks callbacks, Component& holder);

}  // namespace vl
