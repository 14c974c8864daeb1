// Crash durability of the stored data: a child process writes preferences and the settings file
// in a loop and is killed with SIGKILL at random moments; after every kill the store must pass
// SQLite's integrity check, hold every key the child had acknowledged, and the settings file must
// be a whole record at least as new as the last acknowledged save.
//
//   vl_durability [--kills N] [--seed S] [--max-delay-ms M] [--folder DIR]
//
// Prints the kills, keys lost, corrupt files and stale temporary files found; exits 0 only when
// nothing was lost and nothing was corrupt.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "flow/SaveGame.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/Prefs.h"

namespace {

using vl::Files;
using vl::Prefs;

constexpr std::int32_t kSlots = 997;    // keys rewritten in turn, so the database stays small
constexpr std::int32_t kSaveEvery = 8;  // iterations between two saves of the settings file
constexpr int kLossesShown = 5;         // lost keys described on stderr

struct Options {
    int kills = 1000;
    unsigned seed = 1;
    int maxDelayMs = 60;
    std::string folder;
};

struct Acknowledged {
    std::vector<std::int32_t> slot = std::vector<std::int32_t>(kSlots, -1);  // last value per slot
    std::int32_t lastSave = -1;                                              // NativeWidth of the last save
    std::int32_t next = 0;                                                   // first value of the next child
};

struct Figures {
    int kills = 0;
    long acknowledged = 0;
    int keysLost = 0;
    int corruptFiles = 0;
    int staleTemporaries = 0;
};

std::string SlotKey(std::int32_t slot) { return "k" + std::to_string(slot); }
std::string TextKey(std::int32_t slot) { return "s" + std::to_string(slot); }
std::string TextOf(std::int32_t n) { return std::to_string(n) + "-" + std::string(static_cast<size_t>(n % 64), 'x'); }

// The child: opens the store the way the game does and writes until it is killed. Each value is
// reported on the pipe only after every write for it has returned.
[[noreturn]] void Writer(const std::string& folder, std::int32_t first, int report) {
    vl::Log::SetEcho(false);
    vl::DataFolder::SetRoot(folder);
    vl::SaveGame::Forget();
    for (std::int32_t n = first;; ++n) {
        const std::int32_t slot = n % kSlots;
        Prefs::SetInt(SlotKey(slot), n);
        Prefs::SetString(TextKey(slot), TextOf(n));
        if (n % kSaveEvery == 0) {
            vl::SaveGame::Instance().NativeWidth = n;
            vl::SaveGame::Instance().Transparency = static_cast<float>(n % 100) / 100.0f;
            if (!vl::SaveGame::Save()) ::_exit(3);
        }
        if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(2);
    }
}

// Each key on its own: it holds the acknowledged value or a later one of its slot, whole. (The
// text is written right after the number, so a kill between the two leaves them apart.)
bool Holds(std::int32_t value, std::int32_t slot, std::int32_t want) { return value >= want && value % kSlots == slot; }

bool TextHolds(const std::string& text, std::int32_t slot, std::int32_t want) {
    const std::int32_t value = std::atoi(text.c_str());
    return Holds(value, slot, want) && text == TextOf(value);
}

void Check(const std::string& folder, const Acknowledged& acked, Figures& figures) {
    // The next start's own clean-up runs first, as in the game; what it removes is counted.
    figures.staleTemporaries += static_cast<int>(Files::List(folder, ".*.tmp-*", false).size());
    vl::DataFolder::SetRoot(folder);
    (void)vl::DataFolder::Path();

    vl::LogCapture log;
    const bool opened = Prefs::Open(Files::Join(folder, "prefs.db"));
    if (!opened || !Prefs::CheckIntegrity() || !log.Lines().empty()) {
        ++figures.corruptFiles;
        std::fprintf(stderr, "durability: the preferences failed their check after kill %d\n", figures.kills);
    }
    for (std::int32_t slot = 0; slot < kSlots; ++slot) {
        const std::int32_t want = acked.slot[static_cast<size_t>(slot)];
        if (want < 0) continue;
        // Values only grow: a later write that was not acknowledged yet may have landed, but
        // nothing older than the acknowledged value may be there.
        const std::int32_t got = Prefs::GetInt(SlotKey(slot), -1);
        const std::string text = Prefs::GetString(TextKey(slot));
        if (Holds(got, slot, want) && TextHolds(text, slot, want)) continue;
        if (++figures.keysLost <= kLossesShown)
            std::fprintf(stderr, "durability: after kill %d %s holds %d and %s holds \"%.12s\"; %d was acknowledged\n",
                         figures.kills, SlotKey(slot).c_str(), got, TextKey(slot).c_str(), text.c_str(), want);
    }
    Prefs::Close();

    if (acked.lastSave < 0) return;
    const auto text = Files::ReadAll(Files::Join(folder, vl::SaveGame::kFileName));
    bool usable = false;
    const vl::SaveGame record = text ? vl::SaveGame::FromJson(*text, folder, usable) : vl::SaveGame{};
    if (!usable) {
        ++figures.corruptFiles;
        std::fprintf(stderr, "durability: the settings file is not a record after kill %d\n", figures.kills);
    } else if (record.NativeWidth < acked.lastSave || record.NativeWidth % kSaveEvery != 0) {
        ++figures.keysLost;
    }
}

int Run(const Options& options) {
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> delayUs(0, options.maxDelayMs * 1000);
    Acknowledged acked;
    Figures figures;
    vl::Application::SetScreenSize(1280, 720);
    for (int kill = 0; kill < options.kills; ++kill) {
        int fds[2];
        if (::pipe(fds) != 0) return 2;
        const pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(fds[0]);
            Writer(options.folder, acked.next, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::int32_t n = 0;
        while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            ++figures.acknowledged;
            acked.slot[static_cast<size_t>(n % kSlots)] = n;
            if (n % kSaveEvery == 0) acked.lastSave = n;
            acked.next = n + 1;
        }
        ::close(fds[0]);
        if (WIFEXITED(status)) {
            std::fprintf(stderr, "durability: the writer stopped by itself (status %d)\n", WEXITSTATUS(status));
            return 2;
        }
        // The killed child may have written one value past its last acknowledgement.
        acked.next += 1;
        ++figures.kills;
        Check(options.folder, acked, figures);
    }
    std::printf("kills %d, acknowledged writes %ld, keys lost %d, corrupt files %d, "
                "stale temporary files %d (removed at the next start)\n",
                figures.kills, figures.acknowledged, figures.keysLost, figures.corruptFiles, figures.staleTemporaries);
    return figures.keysLost == 0 && figures.corruptFiles == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--kills" && hasValue) options.kills = std::atoi(argv[++i]);
        else if (arg == "--seed" && hasValue) options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--max-delay-ms" && hasValue) options.maxDelayMs = std::atoi(argv[++i]);
        else if (arg == "--folder" && hasValue) options.folder = argv[++i];
        else {
            std::fprintf(stderr, "usage: vl_durability [--kills N] [--seed S] [--max-delay-ms M] [--folder DIR]\n");
            return 2;
        }
    }
    if (options.kills < 1 || options.maxDelayMs < 0) {
        std::fprintf(stderr, "vl_durability: --kills must be at least 1 and --max-delay-ms not negative\n");
        return 2;
    }
    std::string scratch;
    if (options.folder.empty()) {
        scratch = (std::filesystem::temp_directory_path() / "vl-durability-XXXXXX").string();
        if (::mkdtemp(scratch.data()) == nullptr) return 2;
        options.folder = scratch;
    }
    const int status = Run(options);
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return status;
}
