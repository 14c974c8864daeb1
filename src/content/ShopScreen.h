// The inventory screen, which is also the shop: a grid of the 14 guns and 9 secondary weapons with
// their pictures, lock overlays and prices, both balances, the purchase and refill dialogs and the
// rewarded-advert buttons, on its own canvas above the play screen.
#pragma once

#include <string>

namespace vl {
class Entity;
class Scene;
class WeaponManager;
}  // namespace vl

namespace vl::content {

// The shop's scene data, in the order of its lists.
inline constexpr const char* kPrimaryDisplayNames[] = {
    "Pistol",       "Carbine",      "Revolver",      "Compact SMG",   "Assault Rifle", "Pump Shotgun", "Heavy Pistol",
    "Sniper Rifle", "Combat Shotgun", "Tactical SMG", "Hunting Rifle", "Storm SMG",    "Machine Gun",  "Marksman Rifle"};
inline constexpr const char* kPrimaryPrices[] = {"0$",    "500$", "300$", "400$", "900$", "20G",  "350$",
                                                 "1200$", "700$", "750$", "40G",  "1000$", "60G", "80G"};
inline constexpr const char* kSecondaryNames[] = {"Knife",   "Grenade", "Bat",     "ThrowingAxe", "Molotov",
                                                  "Katana",  "RPG",     "Grapple", "Drink"};
inline constexpr const char* kSecondaryPrices[] = {"150$", "250$", "200$", "300$", "350$",
                                                   "15G",  "40G",  "500$", "100$"};
inline constexpr const char* kShopCanvasName = "Shop";

// Builds the screen (hidden until Z, its touch button or `OpenInventory`) wired to `player`'s guns and
// secondary slot; without a player (the menu) it only stores the choices the next play scene equips.
WeaponManager& AddShopScreen(Scene& scene, Entity* player);

}  // namespace vl::content
