/*
 * Decides where the game's persistent files live, prepares that folder once and builds paths
 * inside it. The choice and its result sit in one process-wide state: SetRoot clears it, and the
 * next Path() call resolves, creates, checks and tidies the folder. The other queries about the
 * folder go through Path() first, so they work in whatever order they are called.
 */
#include "platform/store/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "platform/store/SaveNotice.h"

namespace vl {
namespace {

constexpr const char* kFolderName = "vaultline";

struct FolderState {
    std::string root;      // chosen root; empty means the default
    std::string resolved;  // cached Path()
    bool ready = false;
    bool usable = false;
    bool writable = false;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::string FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    // Purely textual: with working folder /home/u, "saves/../data/" becomes /home/u/data, and
    // links are not resolved. If no absolute form can be had, the path comes back as given.
    std::string out = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec || out.empty()) return path;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Everything the game writes lives in the data folder or one of its own folders (levels, ghosts).
void RemoveStaleTemporaries(const std::string& root) {
    Files::RemoveStaleTemporaries(root);
    std::error_code ec;
    // Goes one level down only. is_directory follows links, so the symlink test is what keeps the
    // clean-up out of folders linked in from elsewhere.
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError) && !it->is_symlink(typeError))
            Files::RemoveStaleTemporaries(it->path().string());
    }
}

}  // namespace

void DataFolder::SetRoot(std::string path) {
    FolderState& s = State();
    // Drops the cached path and flags as well, so the next Path() prepares the new folder. A
    // reference obtained earlier from Path() refers to this same string and reads empty until
    // then.
    s = {};
    SaveNotice::Reset();  // a new folder may well be writable
    s.root = path.empty() ? std::string() : Absolute(path);
}

std::string DataFolder::DefaultRoot() {
    // XDG requires an absolute path; a relative one is ignored.
    if (std::string xdg = FromEnv("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return Files::Join(xdg, kFolderName);
    // An unset and an empty variable count alike. HOME=/home/u gives
    // /home/u/.local/share/vaultline; without HOME the system's temporary folder is used.
    if (std::string home = FromEnv("HOME"); !home.empty()) return Files::Join({home, ".local/share", kFolderName});
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty()) temp = "/tmp";
    return Files::Join(temp, kFolderName);
}

const std::string& DataFolder::Path() {
    FolderState& s = State();
    if (s.ready) return s.resolved;
    s.resolved = Absolute(s.root.empty() ? DefaultRoot() : s.root);
    s.ready = true;
    s.usable = Files::MakeFolders(s.resolved);
    // Creating a file in a folder takes search permission as well as write permission, hence both
    // bits.
    s.writable = s.usable && ::access(s.resolved.c_str(), W_OK | X_OK) == 0;
    if (!s.usable) {
        Log::Warn("STORE: cannot create the data folder " + Files::Quoted(s.resolved) + "; settings and progress will not be saved");
        SaveNotice::Raise();
    } else if (!s.writable) {
        Log::Warn("STORE: the data folder " + Files::Quoted(s.resolved) + " is read-only; settings and progress will not be saved");
        SaveNotice::Raise();
    } else {
        RemoveStaleTemporaries(s.resolved);
    }
    return s.resolved;
}

bool DataFolder::IsUsable() {
    (void)Path();
    return State().usable;
}

bool DataFolder::IsWritable() {
    (void)Path();
    return State().writable;
}

std::string DataFolder::Join(std::string_view part) { return Files::Join(Path(), part); }

std::string DataFolder::Join(std::initializer_list<std::string_view> parts) {
    // Starts from the prepared folder, so an empty list gives the folder itself.
    std::string path = Path();
    for (std::string_view part : parts) path = Files::Join(path, part);
    return path;
}

std::string DataFolder::Resolve(std::string_view stored) {
    // An empty string stays empty, so "nothing stored" is not turned into the data folder.
    // Absolute paths are returned untouched, while a relative "levels/./a.clv" comes back as
    // levels/a.clv below Path().
    if (stored.empty() || stored.front() == '/') return std::string(stored);
    return std::filesystem::path(Join(stored)).lexically_normal().string();
}

}  // namespace vl
