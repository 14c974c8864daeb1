// Which enemy a gun ray's hit on one of its pieces damages, remembered per collider for every gun of
// the scene: a fight's rays cross the same pieces shot after shot, and searching the parents by type
// was the costliest part of a hit.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace vl {

class Collider;
class EnemyDamageEntry;

class ShotTargets final : public SceneSystem {
public:
    explicit ShotTargets(Scene& /*scene*/) {}

    // The nearest `EnemyDamageEntry` on the piece's entity or its parents, as GetInParent finds it.
    // A remembered answer is used while its entry lives and the piece still hangs below it; an entry
    // added nearer the piece after its first hit is not seen (enemies are built whole).
    [[nodiscard]] EnemyDamageEntry* EnemyOf(Collider& piece);

private:
    static constexpr std::size_t kSlots = 1024;  // power of two: colliders share a slot by id

    struct Slot {
        Ref<Collider> piece;
        Ref<EnemyDamageEntry> enemy;
    };
    std::vector<Slot> slots_;  // direct-mapped by collider id, made at the first hit
};

}  // namespace vl
