#include "flow/LevelFolders.h"

#include "flow/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/Prefs.h"

namespace vl {

namespace {

std::function<void(const std::string&)>& Writer() {
    static std::function<void(const std::string&)> writer;
    return writer;
}

}  // namespace

void LevelFolders::SetSampleWriter(std::function<void(const std::string& folder)> writer) {
    Writer() = std::move(writer);
}

void LevelFolders::EnsureDefaults() {
    const std::string custom = DataFolder::Join(kCustomFolder);
    const std::string editor = DataFolder::Join(kEditorFolder);
    const bool firstStart = !Files::IsFolder(custom);
    if (!Files::MakeFolders(custom) || !Files::MakeFolders(editor))
        Log::Warn("Levels: cannot create the level folders in " + DataFolder::Path());
    if (!Prefs::HasKey(keys::CustomLevelFilePath)) Prefs::SetString(keys::CustomLevelFilePath, custom);
    if (!Prefs::HasKey(keys::LevelEditorFilePath)) Prefs::SetString(keys::LevelEditorFilePath, editor);
    if (firstStart && Files::IsFolder(custom) && Writer()) Writer()(custom);
}

}  // namespace vl
