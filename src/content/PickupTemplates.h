// The world's pickups: an ammunition box, a money bundle and a gold pile, each an `AmmoBox` over one
// template with every graphic, told apart by the kind its spawner sets (the two drops set their own).
#pragma once

namespace vl {
class Engine;
}

namespace vl::content {

inline constexpr const char* kAmmoBoxTemplate = "AmmoBox";
inline constexpr const char* kMoneyBundleTemplate = "MoneyBundle";
inline constexpr const char* kGoldPileTemplate = "GoldPile";
inline constexpr const char* kPickupSound = "pickup";

void RegisterPickupTemplates(Engine& engine);

}  // namespace vl::content
