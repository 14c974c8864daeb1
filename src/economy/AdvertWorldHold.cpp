#include "economy/AdvertWorldHold.h"

#include <utility>

#include "platform/ads/Adverts.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace vl {

bool ShowHoldingTheWorld(AdvertKind kind, AdvertCallbacks callbacks, Component& holder) {
    Scene& scene = holder.scene();
    // Held before the call: a service may close the advert inside Show itself.
    scene.HoldWorld(&holder, true);
    callbacks.onClosed = [closed = std::move(callbacks.onClosed), owner = Ref<Component>(holder)] {
        // A holder gone with its scene has nothing left to release.
        if (Component* c = owner.Get()) c->scene().HoldWorld(c, false);
        if (closed) closed();
    };
    if (Adverts::Current().Show(kind, std::move(callbacks))) return true;
    scene.HoldWorld(&holder, false);
    return false;
}

}  // namespace vl
