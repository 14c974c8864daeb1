// One entry of the inventory screen: its selection highlight, its lock overlay and its ammunition text.
// The entry's object name is the weapon's identity in the ownership lists, the selections and the
// ammunition key; the image on the same object is the picture the purchase dialog shows.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class Text;

class WeaponInventory : public Component {
    VL_COMPONENT(WeaponInventory)
public:
    Ref<Entity> Selected;  // shown for the equipped entry
    Ref<Entity> Locked;    // shown while the weapon is not owned
    Ref<Text> Ammo;        // the stored ammunition total

    [[nodiscard]] bool IsLocked() const;
    [[nodiscard]] std::string AmmoKey() const { return name() + "Ammo"; }
    void ShowLocked(bool locked) const;
    void ShowSelected(bool selected) const;
};

}  // namespace vl
