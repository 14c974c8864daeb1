#include "flow/LevelFolders.h"

#include <filesystem>

#include "flow/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/Prefs.h"

namespace vl {

namespace {

std::function<std::vector<LevelFolders::SampleFile>()>& Samples() {
    static std::function<std::vector<LevelFolders::SampleFile>()> samples;
    return samples;
}

// Older builds stored the folder as given on the command line, relative to wherever the game was
// started; it is meant inside the data folder. When that reading names nothing but the path ends
// in the default folder's name, it was the default folder of a relative data folder.
std::string AbsoluteFolder(const std::string& stored, const std::string& defaultFolder, const char* defaultName) {
    std::string resolved = DataFolder::Resolve(stored);
    if (!Files::IsFolder(resolved) && std::filesystem::path(stored).filename() == defaultName) resolved = defaultFolder;
    return resolved;
}

void StoreFolder(std::string_view key, const std::string& defaultFolder, const char* defaultName) {
    if (!Prefs::HasKey(key)) {
        Prefs::SetString(key, defaultFolder);
        return;
    }
    const std::string stored = Prefs::GetString(key);
    if (stored.empty() || stored.front() == '/') return;
    Prefs::SetString(key, AbsoluteFolder(stored, defaultFolder, defaultName));
}

void WriteMissingSamples(const std::string& folder) {
    if (!Samples() || !Files::IsFolder(folder)) return;
    std::string written = Prefs::GetString(keys::SampleLevelsWritten);
    const std::string before = written;
    for (const LevelFolders::SampleFile& sample : Samples()()) {
        if (keys::PrimaryListContains(written, sample.fileName)) continue;
        const std::string path = Files::Join(folder, sample.fileName);
        // A file of the player's under the same name is theirs: it stands in for the sample.
        if (Files::Exists(path) || Files::WriteAtomic(path, sample.text))
            written = keys::PrimaryListAdd(written, sample.fileName);
    }
    if (written != before) Prefs::SetString(keys::SampleLevelsWritten, written);
}

}  // namespace

void LevelFolders::SetSamples(std::function<std::vector<SampleFile>()> samples) { Samples() = std::move(samples); }

void LevelFolders::EnsureDefaults() {
    const std::string custom = DataFolder::Join(kCustomFolder);
    const std::string editor = DataFolder::Join(kEditorFolder);
    // A data folder that cannot be written was reported once already, with its cause.
    if (DataFolder::IsWritable()) {
        if (!Files::MakeFolders(custom) || !Files::MakeFolders(editor))
            Log::Warn("Levels: cannot create the level folders in " + Files::Quoted(DataFolder::Path()));
    }
    StoreFolder(keys::CustomLevelFilePath, custom, kCustomFolder);
    StoreFolder(keys::LevelEditorFilePath, editor, kEditorFolder);
    if (DataFolder::IsWritable()) WriteMissingSamples(custom);
}

}  // namespace vl
