// The real headless course run, input layer and traces included, counted for heap allocations
// frame by frame once the run has warmed up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Headless.h"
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

}  // namespace
}  // namespace vl
