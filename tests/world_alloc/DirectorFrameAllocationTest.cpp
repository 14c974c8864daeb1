// The director's steady frames between switches, by day and by night, counted for heap allocations
// once the city-sized field has settled: its clock, ambience, stingers, the switch-on check every second
// and the count every three seconds. The player stands in a far corner, away from every enemy, so what
// is counted is the director and the population standing switched off, not a fight.
#include <gtest/gtest.h>

#include "audio/SongManager.h"
#include "content/Content.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"
#include "world/WorldField.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

int AllocatingFrames(Engine& engine, int frames) {
    int allocating = 0;
    for (int i = 0; i < frames; ++i) {
        const std::size_t before = bench::Allocations();
        engine.RunFrames(1, kFrame);
        if (bench::Allocations() != before) ++allocating;
    }
    return allocating;
}

// Each song is made the first time it plays: all of them play once first, so a song that ends during a
// count and the one that follows are warm, as the stinger is below.
void WarmSongs(Engine& engine) {
    SongManager* music = SongManager::instance.Get();
    if (music == nullptr || !music->source) return;
    for (const AudioClipPtr& song : music->songs) {
        music->source->SetClip(song);
        music->source->Play();
        engine.RunFrames(1, kFrame);
    }
}

TEST(DirectorFrameAllocation, SteadyFramesBetweenSwitchesAllocateNothing) {
    test::TempFolder scratch;
    Prefs::Open(scratch.path() + "/prefs.db");
    {
        Engine engine;
        content::RegisterAll(engine);
        // The stored position puts the player in the corner of the map at the first tick.
        Prefs::SetFloat("PreviousPosX", 300.0f);
        Prefs::SetFloat("PreviousPosY", 1.05f);
        Prefs::SetFloat("PreviousPosZ", 112.0f);
        engine.sceneRegistry().Register("WorldAlloc", 92, bench::BuildWorldField);
        ASSERT_TRUE(engine.LoadNow("WorldAlloc"));
        engine.RunFrames(300, kFrame);
        WarmSongs(engine);
        SpawnManager& d = *Scene::Find<SpawnManager>();
        ASSERT_TRUE(d.isDay);
        EXPECT_EQ(AllocatingFrames(engine, 600), 0) << "by day";

        // The night's first stinger makes its sound the first time: warm-up, not a steady frame.
        d.dayTimer = 0.0f;
        engine.RunFrames(60, kFrame);
        ASSERT_FALSE(d.isDay);
        d.stingerRandomised = 0.0f;
        engine.RunFrames(60, kFrame);
        EXPECT_EQ(AllocatingFrames(engine, 1800), 0) << "by night, stingers and all";
    }
    Prefs::Close();
}

}  // namespace
}  // namespace vl
