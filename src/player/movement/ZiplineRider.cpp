/*
 * The tag search runs once per frame number; later calls in that frame reuse its result, null
 * included.
 */
#include "player/movement/ZiplineRider.h"

#include "platform/core/Entity.h"
#include "platform/core/Time.h"

namespace vl {

Entity* ZiplineRider::Find() {
    if (frame_ != Time::Frame()) {
        frame_ = Time::Frame();
        player_ = scene_.FindEntityWithTag("Player");
    }
    return player_.Get();
}

}  // namespace vl
