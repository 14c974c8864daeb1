#include "app/App.h"

#include <filesystem>

#include "app/AppOptions.h"
#include "app/Headless.h"
#include "app/Windowed.h"

namespace vl {
namespace {

// The storage layer takes the folder from here once it offers a way to set it; until then a path
// that cannot be a folder is still refused before anything runs.
bool UseDataFolder(const std::string& dir, std::string& error) {
    if (dir.empty()) return true;
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        error = "--data-dir " + dir + ": exists and is not a folder";
        return false;
    }
    return true;
}

}  // namespace

int RunApp(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const AppOptionsResult parsed = ParseAppOptions(args);
    if (!parsed.ok()) {
        err << "vaultline: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        out << AppUsage();
        return 0;
    }
    std::string error;
    if (!UseDataFolder(parsed.options.dataDir, error)) {
        err << "vaultline: " << error << '\n';
        return 2;
    }
    return parsed.options.headless ? RunHeadless(parsed.options, out, err) : RunWindowed(parsed.options);
}

}  // namespace vl
