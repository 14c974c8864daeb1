// A magazine fired from a real gun in the real player's hands through the frame loop: the frames that
// fire it (rays, muzzle flash, tracers, impacts, sounds, recoil) and their heap allocations once the
// gun has fired a magazine, for the starting pistol, a rifle and a shotgun.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "content/PlayerTemplate.h"
#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewWeapon.h"
#include "support/AllocationCounter.h"
#include "support/PlayerYard.h"
#include "support/QuietMain.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFireKey = KeyCode::kG;
constexpr int kMostFrames = 600;  // a magazine of the slowest gun empties well inside this

struct Stand {
    Engine engine;
    NewWeapon* gun = nullptr;

    explicit Stand(std::string_view gunName) {
        // Every shot ends on the wall: one impact and one tracer to it each.
        bench::SetUpPlayerYard(engine, "vl-bench-gun-in-hand-prefs.db", 60.0f, 20.0f, 40.0f);
        Prefs::SetString("CurrentPrimary", std::string(gunName));  // the gun the rig puts in hand
        Entity* player = Spawn(content::kPlayerTemplateName, {0.0f, 1.0f, 0.0f});
        gun = player->GetInChildren<NewWeapon>();
        if (gun != nullptr && gun->entity().name() != gunName) gun = nullptr;
        engine.RunFrames(30, kFrame);
    }
    ~Stand() {
        Input::Reset();
        Prefs::Close();
    }

    // Holds fire until the magazine is empty; the frames it took.
    int Magazine() {
        gun->currentammo = gun->MagazineSize;
        gun->backupAmmo = 1000;
        Input::FeedKey(kFireKey, true, InputFeed::Scripted);
        int frames = 0;
        while (gun->currentammo > 0 && frames < kMostFrames) {
            engine.Frame(kFrame);
            ++frames;
        }
        Input::FeedKey(kFireKey, false, InputFeed::Scripted);
        engine.RunFrames(30, kFrame);  // the last tracers fade, the impacts go
        return frames;
    }
};

void BM_MagazineInHand(benchmark::State& state, std::string_view gunName) {
    Stand stand(gunName);
    if (stand.gun == nullptr) {
        state.SkipWithError("no such gun in the player's hands");
        return;
    }
    for (int i = 0; i < 2; ++i) (void)stand.Magazine();  // pools, lists and clips sized
    std::size_t allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        frames = stand.Magazine();
        allocations += bench::Allocations() - before;
    }
    if (frames >= kMostFrames) state.SkipWithError("the magazine did not empty");
    state.counters["shots"] = stand.gun->MagazineSize;
    state.counters["frames"] = frames;
    state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_MagazineInHand, P1, "P1")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_MagazineInHand, AR3, "AR3")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_MagazineInHand, S1, "S1")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace vl

VL_BENCHMARK_QUIET_MAIN()
