// The selected secondary weapon held in the off hand until it is used: its model shows while it is
// selected, has a use left and no use is under way, so the player sees what F will do.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace vl {

class SecondaryWeapons;

class SecondaryHolder : public Component {
    VL_COMPONENT(SecondaryHolder)
public:
    ~SecondaryHolder() override;

    Ref<SecondaryWeapons> weapons;      // found among the parents at the first tick when unset
    std::vector<Ref<Entity>> HeldGFX;   // by kind number; an empty entry shows nothing

    void OnStart() override;
    void OnAfterFrame() override;
};

}  // namespace vl
