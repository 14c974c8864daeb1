#include "player/combat/ShotTargets.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "player/combat/CombatPartners.h"

namespace vl {
namespace {

bool HangsBelow(const Transform& piece, const Transform& owner) {
    for (const Transform* t = &piece; t != nullptr; t = t->parent())
        if (t == &owner) return true;
    return false;
}

}  // namespace

EnemyDamageEntry* ShotTargets::EnemyOf(Collider& piece) {
    if (slots_.empty()) slots_.resize(kSlots);
    Slot& slot = slots_[piece.id() & (kSlots - 1)];
    if (slot.piece.Get() == &piece) {
        EnemyDamageEntry* known = slot.enemy.Get();
        if (known != nullptr && !known->IsDestroyed() && HangsBelow(piece.transform(), known->transform()))
            return known;
    }
    EnemyDamageEntry* enemy = piece.entity().GetInParent<EnemyDamageEntry>();
    // A piece with no enemy above it is searched again next time: one may be attached to it later.
    if (enemy != nullptr) slot = {piece, enemy};
    return enemy;
}

}  // namespace vl
