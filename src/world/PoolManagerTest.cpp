/*
 * Walks a table of template names and counts at creation and asks the scene's PoolManager for a
 * pool per usable pair; without a manager it logs a warning and makes none.
 */
#include "world/PoolManagerTest.h"

#include "platform/core/Log.h"
#include "world/PoolManager.h"

namespace vl {

VL_FIELDS(PoolManagerTest, BulletPistol, BulletSMG, BulletShotgun, BulletMG, BulletSniper, Muzzleflash,
          BulletPlayer, bulletpistolnumber, bulletsmgnumber, bulletshotgunnumber, bulletmgnumber,
          bulletsnipernumber, muzzleflashnumber, Bulletplayernumber)

void PoolManagerTest::OnCreate() {
    PoolManager* pool = PoolManager::instance();
    if (pool == nullptr) {
        Log::Warn("PoolManagerTest: no PoolManager in the scene; nothing is pooled");
        return;
    }
    // Points at the name fields instead of copying the strings; the table lives for this call.
    const std::pair<const std::string*, int> pools[] = {
        {&BulletPistol, bulletpistolnumber},   {&BulletSMG, bulletsmgnumber},
        {&BulletShotgun, bulletshotgunnumber}, {&BulletMG, bulletmgnumber},
        {&BulletSniper, bulletsnipernumber},   {&Muzzleflash, muzzleflashnumber},
        {&BulletPlayer, Bulletplayernumber},
    };
    // A negative count is skipped like 0.
    for (const auto& [name, count] : pools)
        if (!name->empty() && count > 0) pool->CreatePool(*name, count);
}

}  // namespace vl
