#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/Files.h"

namespace vl {
namespace {

constexpr const char* kFolderName = "vaultline";

struct FolderState {
    std::string root;      // chosen root; empty means the default
    std::string resolved;  // cached Path()
    bool ready = false;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::string FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

void DataFolder::SetRoot(std::string path) {
    FolderState& s = State();
    s.root = std::move(path);
    s.resolved.clear();
    s.ready = false;
}

std::string DataFolder::DefaultRoot() {
    // XDG requires an absolute path; a relative one is ignored.
    if (std::string xdg = FromEnv("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return Files::Join(xdg, kFolderName);
    if (std::string home = FromEnv("HOME"); !home.empty()) return Files::Join({home, ".local/share", kFolderName});
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty()) temp = "/tmp";
    return Files::Join(temp, kFolderName);
}

const std::string& DataFolder::Path() {
    FolderState& s = State();
    if (!s.ready) {
        s.resolved = s.root.empty() ? DefaultRoot() : s.root;
        s.ready = true;
        if (!Files::MakeFolders(s.resolved))
            Log::Warn("STORE: cannot create the data folder " + s.resolved + "; nothing will be saved");
    }
    return s.resolved;
}

std::string DataFolder::Join(std::string_view part) { return Files::Join(Path(), part); }

std::string DataFolder::Join(std::initializer_list<std::string_view> parts) {
    std::string path = Path();
    for (std::string_view part : parts) path = Files::Join(path, part);
    return path;
}

}  // namespace vl
