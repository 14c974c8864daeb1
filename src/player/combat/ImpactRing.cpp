#include "player/combat/ImpactRing.h"

#include "platform/core/Entity.h"
#include "platform/core/Template.h"
#include "player/combat/ImpactScript.h"

namespace vl {

Entity* ImpactRing::SpawnKept(std::string_view templateName, const Vector3& position, const Quaternion& rotation) {
    Entity* copy = Spawn(templateName, position, rotation);
    if (copy != nullptr)
        if (ImpactScript* impact = copy->Get<ImpactScript>()) impact->KeepForReuse();
    return copy;
}

ImpactRing::Ring& ImpactRing::RingOf(std::string_view templateName) {
    for (Ring& ring : rings_)
        if (ring.templateName == templateName) return ring;
    Ring& ring = rings_.emplace_back();
    ring.templateName = std::string(templateName);
    ring.copies.reserve(kCopies);
    return ring;
}

Entity* ImpactRing::Place(std::string_view templateName, const Vector3& position, const Quaternion& rotation) {
    Ring& ring = RingOf(templateName);
    Entity* oldest = ring.copies.empty() ? nullptr : ring.copies[ring.next].Get();
    const bool oldestFree = oldest != nullptr && !oldest->activeSelf();
    if (!oldestFree && ring.copies.size() < kCopies) {
        // Every copy is showing (or one was destroyed by the scene): one more joins the ring as its newest.
        Entity* copy = SpawnKept(templateName, position, rotation);
        if (copy == nullptr) return nullptr;
        if (oldest == nullptr && !ring.copies.empty()) {
            ring.copies[ring.next] = *copy;
        } else {
            ring.copies.insert(ring.copies.begin() + static_cast<std::ptrdiff_t>(ring.next), Ref<Entity>(*copy));
        }
        ring.next = (ring.next + 1) % ring.copies.size();
        return copy;
    }
    if (oldest == nullptr) {  // a full ring whose oldest copy went with the scene's own destroys
        oldest = SpawnKept(templateName, position, rotation);
        if (oldest == nullptr) return nullptr;
        ring.copies[ring.next] = *oldest;
        ring.next = (ring.next + 1) % ring.copies.size();
        return oldest;
    }
    ring.next = (ring.next + 1) % ring.copies.size();
    // Switched off first even when still showing, so its particles and sound start over at the new place.
    oldest->SetActive(false);
    oldest->transform().SetPositionAndRotation(position, rotation);
    oldest->SetActive(true);
    return oldest;
}

std::size_t ImpactRing::CopiesOf(std::string_view templateName) const {
    for (const Ring& ring : rings_)
        if (ring.templateName == templateName) return ring.copies.size();
    return 0;
}

}  // namespace vl
