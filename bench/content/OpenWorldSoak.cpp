// The open world's endurance run: a bot plays the city headless for an hour of game time (or the
// minutes given), running about, turning on the nearest enemy and firing, punching, sliding, jumping and
// dying now and then, through day and night switches. It prints the resident memory's growth after the
// warm-up, the warnings logged, and the drift of the 99th-percentile frame time from the first to the
// last window of the run (each a whole day-night cycle, judged in the thread's processor time); the exit
// status is 1 when a figure is over its limit.
//
//   soak_open_world [--minutes M] [--seed S]
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/Content.h"
#include "content/OpenWorldScene.h"
#include "enemies/EnemyHealth.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"
#include "player/combat/NewPlayer.h"
#include "world/SpawnManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWarmUpShare = 1.0f / 5.0f;     // of the run, at most kWarmUpMax, before memory is judged
// s: a whole day and night and the next morning's pass, so both phases' populations have been in memory
constexpr float kWarmUpMax = 660.0f;
constexpr float kWindowMax = 600.0f;            // s: the p99 windows, first and last, at most this
constexpr float kRssGrowthLimit = 1.0f;         // % per hour
constexpr float kDriftLimit = 5.0f;             // % of p99
constexpr float kDeathPeriod = 240.0f;          // s of game time between the bot's deaths
constexpr float kSightRange = 35.0f;            // m: enemies the bot turns on
constexpr float kLookSensitivity = 2.0f;        // the stored yaw sensitivity, degrees per unit
constexpr int kGKey = 103, kCKey = 99;

// This thread's processor time, which other programs on a busy machine do not add to.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

long RssKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the program holds from the heap: it grows with what the game keeps, while the resident size also
// moves with how the allocator lays its pages out.
long HeapKilobytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// Root objects by name: what piles up shows as a name whose count grows.
std::map<std::string, int> Census(const vl::Scene& scene) {
    std::map<std::string, int> out;
    for (const vl::Entity* root : scene.roots()) ++out[root->name()];
    return out;
}

float P99(std::vector<float> v) {
    if (v.empty()) return 0.0f;
    const std::size_t k = static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

double Drift(float first, float last) { return first > 0.0f ? 100.0 * (last - first) / first : 0.0; }

struct WindowSplit {
    float fightingP99 = 0.0f, quietP99 = 0.0f;
    double fightingShare = 0.0;  // %
};

WindowSplit SplitByFighting(const std::vector<float>& ms, const std::vector<char>& fighting,
                            std::ptrdiff_t from, std::ptrdiff_t count) {
    std::vector<float> fight, quiet;
    for (std::ptrdiff_t i = from; i < from + count; ++i)
        (fighting[static_cast<std::size_t>(i)] != 0 ? fight : quiet)
            .push_back(ms[static_cast<std::size_t>(i)]);
    const double share =
        count > 0 ? 100.0 * static_cast<double>(fight.size()) / static_cast<double>(count) : 0.0;
    return {P99(fight), P99(quiet), share};
}

// What the bot does this frame, from the clock and what it sees.
class Bot {
public:
    void Act(int frame, vl::Entity& player) {
        using vl::Input;
        using vl::InputFeed;
        if (frame % 30 == 0) Look(player);
        float turn = 0.0f;
        bool fire = false;
        if (target_) {
            turn = vl::Mathf::Clamp(targetAngle_ / (kLookSensitivity * 4.0f), -1.0f, 1.0f);
            fire = std::abs(targetAngle_) < 12.0f;
        } else if (frame % 600 < 90) {
            turn = 0.6f;  // wander round a corner now and then
        }
        Input::FeedAxis("Mouse X", turn, InputFeed::Scripted);
        Input::FeedAxis("Vertical", frame % 900 < 840 ? 1.0f : 0.0f, InputFeed::Scripted);
        Input::FeedAxis("Horizontal", frame % 1200 < 120 ? 0.7f : 0.0f, InputFeed::Scripted);
        Input::FeedKey(kGKey, fire || frame % 300 < 20, InputFeed::Scripted);
        Input::FeedKey(vl::KeyCode::kSpace, frame % 240 == 0, InputFeed::Scripted);
        Input::FeedKey(kCKey, frame % 420 < 25 && frame % 420 > 5, InputFeed::Scripted);
        Input::FeedButton("Fire2", frame % 180 == 90, InputFeed::Scripted);
    }
    [[nodiscard]] bool fighting() const { return target_; }

private:
    // The nearest living enemy in sight range, and how far the view must turn to face it.
    void Look(vl::Entity& player) {
        target_ = false;
        enemies_.clear();
        vl::Scene::Current().FindComponents(enemies_);
        const vl::Vector3 at = player.transform().position();
        float best = kSightRange * kSightRange;
        vl::Vector3 to;
        for (const vl::EnemyHealth* e : enemies_) {
            if (e->Dead) continue;
            const vl::Vector3 d = e->transform().position() - at;
            if (d.sqrMagnitude() < best) {
                best = d.sqrMagnitude();
                to = d;
                target_ = true;
            }
        }
        if (!target_) return;
        const vl::Vector3 forward = player.transform().forward();
        targetAngle_ = vl::Vector3::SignedAngle({forward.x, 0.0f, forward.z}, {to.x, 0.0f, to.z}, vl::Vector3::up());
    }

    std::vector<vl::EnemyHealth*> enemies_;
    bool target_ = false;
    float targetAngle_ = 0.0f;  // degrees, + to the right
};

}  // namespace

int main(int argc, char** argv) {
    float minutes = 60.0f;
    unsigned long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--minutes" && i + 1 < argc) {
            minutes = std::strtof(argv[++i], nullptr);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: soak_open_world [--minutes M] [--seed S]\n");
            return 2;
        }
    }
    if (!(minutes > 0.0f) || minutes > 24.0f * 60.0f) {
        std::fprintf(stderr, "soak_open_world: --minutes must be above 0 and at most a day\n");
        return 2;
    }
    const int frames = static_cast<int>(minutes * 60.0f / kFrame);
    const float seconds = static_cast<float>(frames) * kFrame;
    const float warmUp = std::min(kWarmUpMax, seconds * kWarmUpShare);
    const float window = std::min(kWindowMax, seconds / 3.0f);

    vl::Log::SetEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("vl-soak-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    vl::DataFolder::SetRoot(data.string());
    vl::Prefs::Open((data / "prefs.db").string());
    vl::Prefs::SetFloat("SensX", kLookSensitivity);
    vl::Prefs::SetFloat("SensY", kLookSensitivity);
    vl::Random::SetSeed(seed);
    vl::Time::SetScale(1.0f);
    vl::Physics::ResetSettings();

    // Filled in now, not only reserved: pages of a reserved list become resident as it is written, and
    // the run's own record would read as the game's memory growing.
    std::vector<float> frameMs(static_cast<std::size_t>(frames), 0.0f);
    std::vector<float> frameCpuMs(static_cast<std::size_t>(frames), 0.0f);
    std::map<std::string, int> warnings;
    int warningCount = 0, deaths = 0, fightingFrames = 0;
    // How alike the two windows' play was: a window the bot spends fighting holds heavier frames.
    const int windowFrameCount = static_cast<int>(window / kFrame);
    std::vector<char> fightingAt(static_cast<std::size_t>(frames), 0);
    long rssWarm = 0, rssEnd = 0, rssPeak = 0;
    // A day and a night hold different populations: memory is also compared a whole number of day-night
    // cycles after the warm-up, at the same point of the cycle, so the phase's size is not read as growth.
    long rssCycle = 0;
    float cycleAt = 0.0f, cycle = 0.0f, warmAt = 0.0f;
    int switches = 0;
    std::map<std::string, int> censusWarm, censusCycle;
    std::vector<long> rssTenths, heapTenths;  // kB at each tenth of the run
    long heapWarm = 0, heapEnd = 0, heapCycle = 0;
    std::vector<std::size_t> entityTenths, tickedTenths, bodyTenths;
    int nextTenth = 0;
    std::vector<std::pair<int, std::string>> grown;
    {
        vl::Engine engine;
        vl::Input::Reset();
        vl::Input::Install(engine);
        vl::content::RegisterAll(engine);
        vl::LogCapture log;
        if (!engine.LoadNow(vl::content::kOpenWorldSceneIndex)) {
            std::fprintf(stderr, "soak_open_world: the open world did not load\n");
            return 2;
        }
        // The menu's idle frames make the game's sounds before play; what a load adds later is made as the
        // window loop does, one a frame, inside the timed frame.
        while (vl::AudioClip::MakeNextPending()) {
        }
        Bot bot;
        bool wasDead = false;
        bool lastDay = true;
        float nextDeath = kDeathPeriod;
        const auto wall = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            vl::Entity* player = engine.scene().FindEntity("Player");
            vl::NewPlayer* vitals = player != nullptr ? player->GetInChildren<vl::NewPlayer>(true) : nullptr;
            if (player != nullptr) bot.Act(f, *player);
            if (bot.fighting()) {
                ++fightingFrames;
                fightingAt[static_cast<std::size_t>(f)] = 1;
            }
            const float now = static_cast<float>(f) * kFrame;
            // The bot dies now and then the way a fight ends it: damage past its health.
            if (vitals != nullptr && now >= nextDeath) {
                nextDeath += kDeathPeriod;
                vitals->TakeDamage(1000.0f);
            }
            const auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = ThreadCpuMs();
            engine.Frame(kFrame);
            vl::AudioClip::MakeNextPending();
            frameMs[static_cast<std::size_t>(f)] =
                std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begin).count();
            frameCpuMs[static_cast<std::size_t>(f)] = static_cast<float>(ThreadCpuMs() - cpuBegin);
            if (vitals != nullptr) {
                if (vitals->Dead && !wasDead) ++deaths;
                wasDead = vitals->Dead;
            }
            if (const vl::SpawnDirector* director = engine.scene().FindComponent<vl::SpawnDirector>()) {
                if (director->IsDay() != lastDay) ++switches;
                lastDay = director->IsDay();
            }
            if (f % 60 == 0) {
                for (const vl::LogLine& line : log.Lines()) {
                    if (line.level != vl::LogLevel::Warn) continue;
                    ++warningCount;
                    if (warnings.size() < 20 || warnings.count(line.text) > 0) ++warnings[line.text];
                }
                log.Clear();
                const long rss = RssKilobytes();
                rssPeak = std::max(rssPeak, rss);
                if (cycle <= 0.0f)
                    if (const auto* d = engine.scene().FindComponent<vl::SpawnManager>()) cycle = 2.0f * d->TimePerDay;
                if (rssWarm > 0 && cycle > 0.0f && now - cycleAt >= cycle - 0.5f &&
                    std::fmod(now - warmAt, cycle) < 1.0f) {
                    rssCycle = rss;
                    censusCycle = Census(engine.scene());
                    heapCycle = HeapKilobytes();
                    cycleAt = now;
                }
                if (rssWarm == 0 && now >= warmUp) {
                    warmAt = cycleAt = now;
                    rssWarm = rss;
                    heapWarm = HeapKilobytes();
                    censusWarm = Census(engine.scene());
                }
                rssEnd = rss;
                if (f >= nextTenth) {
                    rssTenths.push_back(rss);
                    heapTenths.push_back(HeapKilobytes());
                    entityTenths.push_back(engine.scene().EntityCount());
                    tickedTenths.push_back(engine.scene().FrameTickedCount());
                    bodyTenths.push_back(static_cast<std::size_t>(vl::PhysicsWorld::Current().BodyCount()));
                    nextTenth += frames / 10;
                }
            }
        }
        heapEnd = HeapKilobytes();
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        std::printf("soak: %.1f game minutes (%d frames) in %.1f s of wall time; %d deaths, %d day/night flips, "
                    "%.0f %% of frames fighting, %zu entities at the end\n",
                    static_cast<double>(seconds) / 60.0, frames, wallSeconds, deaths, switches,
                    100.0 * fightingFrames / frames, engine.scene().EntityCount());
        // At the same point of the cycle as the warm-up's count, so a phase's own population is not read as
        // objects piling up.
        for (const auto& [name, count] : censusCycle) {
            const int before = censusWarm.count(name) > 0 ? censusWarm.at(name) : 0;
            if (count > before) grown.emplace_back(count - before, name);
        }
        std::sort(grown.rbegin(), grown.rend());
        vl::Input::Reset();
    }
    vl::Prefs::Close();
    std::filesystem::remove_all(data);

    const double afterWarm = static_cast<double>(seconds - warmUp) / 3600.0;
    const double growth = rssWarm > 0 && afterWarm > 0.0
                              ? 100.0 * static_cast<double>(rssEnd - rssWarm) / static_cast<double>(rssWarm) / afterWarm
                              : 0.0;
    const double cycleHours = static_cast<double>(cycleAt - warmAt) / 3600.0;
    const double cycleGrowth = rssCycle > 0 && cycleHours > 0.0
                                   ? 100.0 * static_cast<double>(rssCycle - rssWarm) / static_cast<double>(rssWarm) /
                                         cycleHours
                                   : growth;
    const auto windowFrames = static_cast<std::ptrdiff_t>(windowFrameCount);
    const float first = P99(std::vector<float>(frameMs.begin(), frameMs.begin() + windowFrames));
    const float last = P99(std::vector<float>(frameMs.end() - windowFrames, frameMs.end()));
    const float firstCpu = P99(std::vector<float>(frameCpuMs.begin(), frameCpuMs.begin() + windowFrames));
    const float lastCpu = P99(std::vector<float>(frameCpuMs.end() - windowFrames, frameCpuMs.end()));
    const double cpuDrift = Drift(firstCpu, lastCpu);
    // Like with like: the bot may fight more in one window than in the other, so fighting frames and the
    // rest are also compared each with their own kind.
    const WindowSplit firstSplit = SplitByFighting(frameCpuMs, fightingAt, 0, windowFrames);
    const WindowSplit lastSplit = SplitByFighting(
        frameCpuMs, fightingAt, static_cast<std::ptrdiff_t>(frames) - windowFrames, windowFrames);
    const double fightDrift = Drift(firstSplit.fightingP99, lastSplit.fightingP99);
    const double quietDrift = Drift(firstSplit.quietP99, lastSplit.quietP99);
    const double drift = first > 0.0f ? 100.0 * (last - first) / first : 0.0;
    const float worst = frameMs.empty() ? 0.0f : *std::max_element(frameMs.begin(), frameMs.end());
    int over = 0;
    for (float ms : frameMs) over += ms > 16.7f ? 1 : 0;

    std::printf("rss: %.1f MB after the %.1f min warm-up, %.1f MB at the end (peak %.1f MB): %+.2f %% per hour\n",
                rssWarm / 1024.0, warmUp / 60.0, rssEnd / 1024.0, rssPeak / 1024.0, growth);
    std::printf("rss %.1f min later, the same point of the day-night cycle: %.1f MB: %+.2f %% per hour\n",
                (cycleAt - warmAt) / 60.0, rssCycle / 1024.0, cycleGrowth);
    const double heapGrowth =
        heapCycle > 0 && cycleHours > 0.0
            ? 100.0 * static_cast<double>(heapCycle - heapWarm) / static_cast<double>(heapWarm) / cycleHours
            : 0.0;
    std::printf(
        "heap in use: %.1f MB after the warm-up, %.1f MB at the same point of the cycle (%+.2f %% per hour), "
        "%.1f MB at the end\n",
        heapWarm / 1024.0, heapCycle / 1024.0, heapGrowth, heapEnd / 1024.0);
    for (const auto& [what, tenths] : {std::pair{"rss", &rssTenths}, std::pair{"heap in use", &heapTenths}}) {
        std::printf("%s at each tenth of the run (MB):", what);
        for (long kb : *tenths) std::printf(" %.1f", kb / 1024.0);
        std::printf("\n");
    }
    // The work a frame has, beside its time: flat counts mean a drifting time comes from the machine.
    for (const auto& [what, counts] : {std::pair{"entities", &entityTenths}, std::pair{"frame-ticked", &tickedTenths},
                                       std::pair{"bodies", &bodyTenths}}) {
        std::printf("%s at each tenth:", what);
        for (std::size_t n : *counts) std::printf(" %zu", n);
        std::printf("\n");
    }
    const std::size_t tenth = frameMs.size() / 10;
    for (const auto& [what, times] :
         {std::pair{"", &frameMs}, std::pair{" in processor time", &frameCpuMs}}) {
        std::printf("frame p99 of each tenth%s (ms):", what);
        for (std::size_t i = 0; tenth > 0 && i < 10; ++i)
            std::printf(" %.2f", P99(std::vector<float>(
                                     times->begin() + static_cast<std::ptrdiff_t>(i * tenth),
                                     times->begin() + static_cast<std::ptrdiff_t>((i + 1) * tenth))));
        std::printf("\n");
    }
    std::printf("roots grown from the warm-up to the same point of the cycle %.1f min later:",
                (cycleAt - warmAt) / 60.0);
    for (std::size_t i = 0; i < std::min<std::size_t>(grown.size(), 8); ++i)
        std::printf(" %s +%d", grown[i].second.c_str(), grown[i].first);
    std::printf("\n");
    std::printf("warnings: %d\n", warningCount);
    for (const auto& [text, count] : warnings) std::printf("  %dx %s\n", count, text.c_str());
    std::printf(
        "frame p99 by the clock: %.3f ms over the first %.1f min, %.3f ms over the last: drift %+.1f %%; "
        "worst %.2f ms, %d frames over 16.7 ms\n",
        first, window / 60.0, last, drift, worst, over);
    std::printf("frame p99 in this thread's processor time: %.3f ms first, %.3f ms last: drift %+.1f %%\n",
                firstCpu, lastCpu, cpuDrift);
    std::printf(
        "frames fighting: %.0f %% of the first window, %.0f %% of the last; their p99 in processor time "
        "%.3f ms first, %.3f ms last (drift %+.1f %%), the other frames' %.3f ms and %.3f ms (drift %+.1f "
        "%%)\n",
        firstSplit.fightingShare, lastSplit.fightingShare, firstSplit.fightingP99, lastSplit.fightingP99,
        fightDrift, firstSplit.quietP99, lastSplit.quietP99, quietDrift);
    // Judged in processor time: on a shared machine the clock also counts the other programs' turns,
    // which come and go with their load, not with the game's.
    const double judgedDrift = std::max({cpuDrift, fightDrift, quietDrift});
    std::printf("drift judged: %+.1f %% (the largest of the three)\n", judgedDrift);
    const bool ok = cycleGrowth <= kRssGrowthLimit && warningCount == 0 && judgedDrift <= kDriftLimit;
    std::printf("%s\n", ok ? "soak: within limits" : "soak: OVER A LIMIT");
    return ok ? 0 : 1;
}
