// The player's secondary weapons as the movement and the vitals see them: the selected kind and the use
// window that blocks the next use.
#pragma once

#include "platform/core/Component.h"

namespace vl {

class CameraShaker;

class SecondaryWeapons : public Component {
    VL_COMPONENT(SecondaryWeapons)
public:
    // Defined beside the field registration, so every program that builds one also registers its fields.
    ~SecondaryWeapons() override;

    bool IsAction = false;  // a throw, swing or drink is under way: no landing roll starts
    bool IsKatana = false;  // the katana is the selected kind: each landed hit renews the use window

    // Opens the use window for `timer` seconds; StopAction closes it.
    void Action(float timer);
    void StopAction();
    // The camera shake of a landed melee hit, as the weapon in hand gives it.
    void Shake();

private:
    Ref<CameraShaker> shaker_;
};

}  // namespace vl
