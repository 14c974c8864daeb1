/*
 * Compares each held model with the one kind that may show, after the frame ticks, so a selection
 * or use from this frame already counts.
 */
#include "player/combat/SecondaryHolder.h"

#include "player/combat/SecondaryWeapons.h"

namespace vl {

VL_FIELDS(SecondaryHolder, weapons, HeldGFX)

SecondaryHolder::~SecondaryHolder() = default;

void SecondaryHolder::OnStart() {
    if (!weapons) weapons = GetInParent<SecondaryWeapons>();
}

void SecondaryHolder::OnAfterFrame() {
    SecondaryWeapons* w = weapons.Get();
    const int selected = w != nullptr && !w->IsAction ? w->Selected() : -1;
    const int* count = selected >= 0 ? w->KindCount(selected) : nullptr;
    // -1 matches no index, so every model is hidden.
    const int shown = count != nullptr && *count >= 1 ? selected : -1;
    for (std::size_t k = 0; k < HeldGFX.size(); ++k)
        if (Entity* model = HeldGFX[k].Get(); model != nullptr && model->activeSelf() != (static_cast<int>(k) == shown))
            model->SetActive(static_cast<int>(k) == shown);
}

}  // namespace vl
