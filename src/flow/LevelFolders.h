// The folders the custom level browser searches, created inside the data folder on first start,
// and the sample levels written into the custom one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vl {

class LevelFolders {
public:
    static constexpr const char* kCustomFolder = "CustomLevels";
    static constexpr const char* kEditorFolder = "EditorLevels";

    struct SampleFile {
        std::string fileName;  // "Sprint.clv"
        std::string text;      // the whole file
    };

    // Start-up maintenance: creates both folders when missing, stores "CustomLevelFilePath" and "LevelEditorFilePath" when absent and
    // makes a relative stored folder absolute (taken inside the data folder), then writes each
    // sample that is missing and was never written before ("SampleLevelsWritten").
    static void EnsureDefaults();
    static void SetSamples(std::function<std::vector<SampleFile>()> samples);
};

}  // namespace vl
