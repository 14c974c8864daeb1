// Fills the scene's pool with the bullet and muzzle-flash copies when it is created.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace vl {

class PoolManagerTest : public Component {
    VL_COMPONENT(PoolManagerTest)
public:
    // Templates by name and how many copies of each; an empty name or a count of 0 makes no pool.
    std::string BulletPistol, BulletSMG, BulletShotgun, BulletMG, BulletSniper, Muzzleflash, BulletPlayer;
    int bulletpistolnumber = 0, bulletsmgnumber = 0, bulletshotgunnumber = 0, bulletmgnumber = 0,
        bulletsnipernumber = 0, muzzleflashnumber = 0, Bulletplayernumber = 0;

    void OnCreate() override;
};

}  // namespace vl
