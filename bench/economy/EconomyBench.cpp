// The shop in the Range as the player works it: a purchase (pay, own, first refill, the screen
// refreshed), a refill of everything owned, and opening the shop screen. Each is one press, so its
// whole cost, stored writes included, lands in one frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "content/Content.h"
#include "content/RangeScene.h"
#include "economy/WeaponInventory.h"
#include "economy/WeaponManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "support/AllocationCounter.h"
#include "support/QuietMain.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;
constexpr int kRich = 1'000'000'000;  // money enough for every iteration

std::string PrefsPath() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/vl-bench-economy.db";
}

struct Range {
    Engine engine;
    WeaponManager* shop = nullptr;

    Range() {
        Prefs::Open(PrefsPath());
        Prefs::DeleteAll();
        content::RegisterAll(engine);
        engine.LoadNow(content::kRangeSceneIndex);
        engine.RunFrames(kWarmUpFrames, kFrame);
        shop = Scene::Current().Find<WeaponManager>(true);
    }
    ~Range() {
        engine.Quit();
        Prefs::Close();
        std::remove(PrefsPath().c_str());
    }
    Range(const Range&) = delete;
    Range& operator=(const Range&) = delete;

    [[nodiscard]] int Primary(const char* name) const {
        for (std::size_t i = 0; i < shop->PrimaryWeapons.size(); ++i)
            if (shop->PrimaryWeapons[i]->name() == name) return static_cast<int>(i);
        return -1;
    }
};

void Report(benchmark::State& state, std::size_t allocations) {
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Buying the assault rifle from a fresh list: the dialog's buy button.
void BM_PurchaseAGun(benchmark::State& state) {
    Range range;
    const int rifle = range.Primary("AR3");
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prefs::SetInt("Money", kRich);
        Prefs::SetString("PrimaryUnlocked", ",P1,");
        Prefs::SetInt("AR3Ammo", 0);
        range.shop->UpdateInventory();
        range.shop->ChoosePrimary(rifle);  // opens the purchase dialog
        const std::size_t before = bench::Allocations();
        state.ResumeTiming();
        range.shop->ConfirmBuyPrimary();
        state.PauseTiming();
        allocations += bench::Allocations() - before;
        state.ResumeTiming();
    }
    if (Prefs::GetString("PrimaryUnlocked") != ",P1,AR3,") state.SkipWithError("the rifle was not bought");
    Report(state, allocations);
}
BENCHMARK(BM_PurchaseAGun)->Unit(benchmark::kMicrosecond);

// Refilling with every gun and secondary owned, each below its threshold, so every row tops up.
void BM_RefillEverything(benchmark::State& state) {
    Range range;
    std::string owned = ",";
    for (const Ref<WeaponInventory>& e : range.shop->PrimaryWeapons) owned += e->name() + ",";
    std::string secondaries;
    for (const Ref<WeaponInventory>& e : range.shop->SecondaryWeapons) secondaries += e->name();
    Prefs::SetString("PrimaryUnlocked", owned);
    Prefs::SetString("SecondaryUnlocked", secondaries);
    range.shop->UpdateInventory();
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prefs::SetInt("Money", kRich);
        for (const Ref<WeaponInventory>& e : range.shop->PrimaryWeapons) Prefs::SetInt(e->AmmoKey(), 0);
        for (const Ref<WeaponInventory>& e : range.shop->SecondaryWeapons) Prefs::SetInt(e->AmmoKey(), 0);
        const std::size_t before = bench::Allocations();
        state.ResumeTiming();
        range.shop->RefillAmmo();
        state.PauseTiming();
        allocations += bench::Allocations() - before;
        state.ResumeTiming();
    }
    if (Prefs::GetInt("Money") != kRich - 100) state.SkipWithError("the refill was not paid");
    Report(state, allocations);
}
BENCHMARK(BM_RefillEverything)->Unit(benchmark::kMicrosecond);

// The Z key in play: the screen shown, the balances and every entry refreshed, the world held.
void BM_OpenTheShopScreen(benchmark::State& state) {
    Range range;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        range.shop->OpenInventory();
        state.PauseTiming();
        allocations += bench::Allocations() - before;
        range.shop->CloseInventory();
        state.ResumeTiming();
    }
    Report(state, allocations);
}
BENCHMARK(BM_OpenTheShopScreen)->Unit(benchmark::kMicrosecond);

// A frame of play with the open screen on top: the world held, the interface still running.
void BM_FrameWithTheShopOpen(benchmark::State& state) {
    Range range;
    range.shop->OpenInventory();
    range.engine.RunFrames(2, kFrame);
    for (auto _ : state) range.engine.Frame(kFrame);
    range.shop->CloseInventory();
}
BENCHMARK(BM_FrameWithTheShopOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
