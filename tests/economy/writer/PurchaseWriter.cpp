// Buys every weapon of the shop in turn, round after round, until it is killed:
//
//   vl_purchase_writer DATABASE START_MONEY START_GOLD
//
// Each round starts from one stored change (the round's number, both balances, the ownership lists
// and ammunition cleared). After each purchase the round and the count of weapons bought in it are
// written to stdout as two ints, only once the purchase has returned.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/Content.h"
#include "content/ShopScreen.h"
#include "economy/WeaponInventory.h"
#include "economy/WeaponManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace {

using vl::Prefs;

void StartRound(vl::WeaponManager& shop, std::int32_t round, std::int32_t money, std::int32_t gold) {
    {
        const vl::PrefsBatch reset;
        Prefs::SetInt("Round", round);
        Prefs::SetInt("Money", money);
        Prefs::SetInt("Gold", gold);
        Prefs::SetString("PrimaryUnlocked", ",P1,");
        Prefs::SetString("SecondaryUnlocked", "");
        for (const auto* list : {&shop.PrimaryWeapons, &shop.SecondaryWeapons})
            for (const vl::Ref<vl::WeaponInventory>& entry : *list) Prefs::SetInt(entry->AmmoKey(), 0);
    }
    shop.UpdateInventory();
}

void Report(std::int32_t round, std::int32_t bought) {
    const std::int32_t message[2] = {round, bought};
    if (::write(STDOUT_FILENO, message, sizeof message) != static_cast<ssize_t>(sizeof message)) ::_exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 64;
    vl::Log::SetEcho(false);
    if (!Prefs::Open(argv[1])) return 3;
    const auto money = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
    const auto gold = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10));
    vl::Engine engine;
    vl::content::RegisterAll(engine);
    vl::WeaponManager& shop = vl::content::AddShopScreen(engine.scene(), nullptr);
    for (std::int32_t round = Prefs::GetInt("Round") + 1;; ++round) {
        StartRound(shop, round, money, gold);
        std::int32_t bought = 0;
        for (std::size_t i = 1; i < shop.PrimaryWeapons.size(); ++i) {
            shop.ChoosePrimary(static_cast<int>(i));
            shop.ConfirmBuyPrimary();
            Report(round, ++bought);
        }
        for (std::size_t i = 0; i < shop.SecondaryWeapons.size(); ++i) {
            shop.ChooseSecondary(static_cast<int>(i));
            shop.ConfirmBuyPrimary();
            Report(round, ++bought);
        }
    }
}
