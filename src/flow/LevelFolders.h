// The folders the custom level browser searches, created inside the data folder on first start.
#pragma once

#include <functional>
#include <string>

namespace vl {

class LevelFolders {
public:
    static constexpr const char* kCustomFolder = "CustomLevels";
    static constexpr const char* kEditorFolder = "EditorLevels";

    // Creates both folders when missing and stores "CustomLevelFilePath" and "LevelEditorFilePath"
    // only when absent. The first time the custom folder is created the sample writer (if any)
    // fills it.
    static void EnsureDefaults();
    static void SetSampleWriter(std::function<void(const std::string& folder)> writer);
};

}  // namespace vl
