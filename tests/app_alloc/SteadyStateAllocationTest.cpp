// The real headless course run, input layer and traces included, counted for heap allocations
// frame by frame once the run has warmed up; and the frame that starts a long song.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Engine.h"
#include "flow/RunHud.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"
#include "support/AllocationCounter.h"

namespace vl {
namespace {

constexpr int kFrames = 2000;
constexpr int kWarmUpFrames = 30;  // the first frames fill pools and caches by design

// Swallows the trace without allocating, as a file stream with its buffer would.
class NullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vl-alloc-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        DataFolder::SetRoot(path_);
        Prefs::Close();
    }
    ~ScratchFolder() {
        Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
};

TEST(SteadyStateFrames, TheScriptedCourseRunAllocatesNothingAfterWarmUp) {
    const ScratchFolder folder;
    AppOptions options;
    options.headless = true;
    options.scene = "Course";
    options.frames = kFrames;
    options.inputPath = std::string(std::getenv("VL_SOURCE_DIR")) + "/src/content/course/course-run.json";
    options.traces = {"Player/Transform.position", "Player/RigidbodyFirstPersonController.IsWallrunning",
                      "Player/RigidbodyFirstPersonController.IsParkour"};
    HeadlessRun run;
    std::string error;
    ASSERT_TRUE(run.Start(options, error)) << error;
    NullBuffer sink;
    std::ostream out(&sink);
    const Entity* player = run.engine().scene().Find("Player");
    ASSERT_NE(player, nullptr);
    const float startZ = player->transform().position().z;

    const RunHud* hud = run.engine().scene().FindComponent<RunHud>();
    ASSERT_NE(hud, nullptr);
    std::vector<int> allocatingFrames;
    allocatingFrames.reserve(kFrames);
    std::size_t total = 0;
    while (run.framesRun() < kFrames) {
        const std::size_t before = bench::Allocations();
        ASSERT_TRUE(run.Frame(out));
        const std::size_t made = bench::Allocations() - before;
        // Reaching the finish stores the best time and shows its screen once: not a steady frame.
        if (hud->finished) break;
        if (run.framesRun() > kWarmUpFrames && made > 0) {
            total += made;
            allocatingFrames.push_back(run.framesRun() - 1);
        }
    }
    std::string frames;
    for (std::size_t i = 0; i < allocatingFrames.size() && i < 20; ++i) frames += std::to_string(allocatingFrames[i]) + " ";
    EXPECT_EQ(total, 0u) << allocatingFrames.size() << " frames allocated, first: " << frames;
    // The run went along the route, so the moves it uses were all counted.
    EXPECT_GT(player->transform().position().z - startZ, 150.0f);
}

constexpr int kSongRate = 22050;

// A song made in an idle moment is on the sound device before it is first played, so the frame that
// starts it allocates nothing, however much longer it is than anything played before.
TEST(SongUpload, ALongSongMadeAheadStartsWithoutAllocating) {
    AudioDevice::Close();
    AudioDevice::PreferNull(false);
    if (!AudioDevice::Open()) {
        const char* drivers = std::getenv("ALSOFT_DRIVERS");
        if (drivers == nullptr || std::string(drivers) != "null") GTEST_SKIP() << "no OpenAL device; run with ALSOFT_DRIVERS=null";
        FAIL() << "ALSOFT_DRIVERS=null should give a working OpenAL device";
    }
    Engine engine;
    AudioSource& speaker = engine.scene().CreateEntity("speaker").Add<AudioSource>();
    // A short sound first: the device, its voices and a small conversion buffer are in use.
    speaker.SetClip(AudioSynth::ToClip("click", AudioSynth::Tone(Waveform::Sine, 440.0f, 0.2f, 0.5f, kSongRate)));
    speaker.Play();
    engine.RunFrames(3, 1.0f / 60.0f);
    speaker.Stop();

    constexpr float kSongSeconds = 30.0f;
    const AudioClipPtr song = AudioSynth::LazyClip("song", kSongSeconds, kSongRate, [] {
        return AudioSynth::Tone(Waveform::Triangle, 220.0f, kSongSeconds, 0.4f, kSongRate);
    });
    while (AudioClip::MakeNextPending()) {
    }
    ASSERT_TRUE(song->isMade());
    speaker.SetClip(song);

    const std::size_t before = bench::Allocations();
    speaker.Play();
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(bench::Allocations() - before, 0u);
    EXPECT_TRUE(speaker.isPlaying());

    engine.scene().DestroyAll();
    AudioDevice::Close();
}

}  // namespace
}  // namespace vl
