/*
 * Carries one program start from the command line to an exit status. RunApp parses the arguments,
 * lets a saved run replace the scene, level, seed and input, checks the level file, picks the data
 * folder, then hands the finished options to the windowed or the headless run. A mistake found on
 * the way goes to err and returns 2 before a run starts. The data folder is process-wide state, so
 * it is settled before the run begins.
 */
#include "app/App.h"

#include <cstdlib>
#include <filesystem>

#include "app/AppOptions.h"
#include "app/Headless.h"
#include "app/Windowed.h"
#include "flow/BuildVersion.h"
#include "flow/CustomLevelManager.h"
#include "flow/LevelFile.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Prefs.h"

namespace vl {
namespace {

// A path that does not exist yet is accepted; one that exists as something other than a folder is
// refused.
bool UseDataFolder(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        error = "--data-dir " + dir + ": exists and is not a folder";
        return false;
    }
    DataFolder::SetRoot(dir);
    Prefs::Close();  // the next use opens the store inside the chosen folder
    return true;
}

// Headless runs without --data-dir get a folder of their own, removed afterwards, so neither stored
// state from earlier runs nor the player's real data can change a trace.
class ScratchDataFolder {
public:
    bool Create(std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vaultline-run-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot create a scratch data folder in " + std::filesystem::temp_directory_path().string();
            return false;
        }
        path_ = pattern;
        return UseDataFolder(path_, error);
    }
    // Closes the store first so that it is not open inside the folder being deleted. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    ~ScratchDataFolder() {
        if (path_.empty()) return;
        Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    // Stays empty unless mkdtemp succeeded, so the destructor only removes a folder created here.
    std::string path_;
};

}  // namespace

int RunApp(std::span<const std::string> args, std::ostream& out, std::ostream& err, const WindowedObserver& observer) {
    const AppOptionsResult parsed = ParseAppOptions(args);
    if (!parsed.ok()) {
        err << "vaultline: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        out << AppUsage();
        return 0;
    }
    AppOptions options = parsed.options;
    if (!options.replayPath.empty()) {
        const InputScriptResult replay = InputScript::LoadFile(options.replayPath);
        const std::string quoted = Log::Quote(options.replayPath, 200);
        if (!replay.ok()) {
            err << "vaultline: --replay " << replay.error << '\n';
            return 2;
        }
        if (!replay.script.replay()) {
            err << "vaultline: --replay " << quoted << " is an input script, not a saved run\n";
            return 2;
        }
        const ReplayInfo& info = *replay.script.replay();
        if (info.version != kBuildVersion) {
            err << "vaultline: --replay " << quoted << " was saved by build " << Log::Quote(info.version)
                << "; this is build " << kBuildVersion << " and would not repeat it\n";
            return 2;
        }
        options.scene = info.scene;
        options.levelPath = info.level;
        options.seed = info.seed;
        // The saved run doubles as the input script: a headless run loads the same file again for
        // its input.
        options.inputPath = options.replayPath;
    }
    // Also covers a level named by the saved run, since levelPath may have been set just above.
    if (!options.levelPath.empty()) {
        const level::LevelFileResult level = level::ReadLevelFile(options.levelPath);
        if (!level.ok()) {
            err << "vaultline: --level " << Log::Quote(options.levelPath, 200) << ' ' << level::Describe(level.status)
                << '\n';
            return 2;
        }
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(options.levelPath, ec);
        CustomLevelManager::SetChosenLevel(ec ? options.levelPath : absolute.string());
    }
    std::string error;
    // Declared outside the run so that the folder outlives it and goes when RunApp returns.
    ScratchDataFolder scratch;
    // --data-dir wins; otherwise a headless run gets the scratch folder and a windowed one keeps
    // the default.
    const bool folderReady = options.dataDir.empty() ? (!options.headless || scratch.Create(error))
                                                     : UseDataFolder(options.dataDir, error);
    if (!folderReady) {
        err << "vaultline: " << error << '\n';
        return 2;
    }
    return options.headless ? RunHeadless(options, out, err) : RunWindowed(options, observer);
}

}  // namespace vl
