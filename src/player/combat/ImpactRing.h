// The impact effects of a scene's shots, kept and placed again: per template up to kCopies copies
// are spawned as a fight needs them, then handed out in a fixed cycle (a finished one first, the
// oldest once all are showing), so a fight's wall hits spawn nothing after its first few.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

class Entity;

class ImpactRing final : public SceneSystem {
public:
    static constexpr std::size_t kCopies = 32;  // per template: a second of the fastest gun's wall hits

    explicit ImpactRing(Scene& /*scene*/) {}

    // Shows the template's effect at a world pose: a kept copy placed again, or a fresh copy while
    // the ring is still filling. Null, with the template system's log line, for an unknown template.
    Entity* Place(std::string_view templateName, const Vector3& position, const Quaternion& rotation);

    // Copies spawned for the template so far (for the tests and benchmarks of a fight's spawning).
    [[nodiscard]] std::size_t CopiesOf(std::string_view templateName) const;

private:
    struct Ring {
        std::string templateName;
        std::vector<Ref<Entity>> copies;  // oldest placement at `next`
        std::size_t next = 0;
    };

    Ring& RingOf(std::string_view templateName);
    static Entity* SpawnKept(std::string_view templateName, const Vector3& position, const Quaternion& rotation);

    std::vector<Ring> rings_;
};

}  // namespace vl
