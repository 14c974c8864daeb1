// The custom level browser: lists the scrambled "*.clv" level files below a folder, one entry per
// level, and hands the chosen file to the play scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flow/LevelFormat.h"
#include "platform/core/Component.h"
#include "platform/store/FolderScan.h"
#include "platform/ui/RectTransform.h"

namespace vl {

class CustomLevelManager : public Component {
    VL_COMPONENT(CustomLevelManager)
public:
    static constexpr float kFirstEntryY = -188.0f;  // interface units below the holder's anchor
    static constexpr float kEntrySpacing = 300.0f;  // interface units between entries
    static constexpr float kEntryX = 2.0f;
    // A level is one line; longer last lines are not levels and are never read whole.
    static constexpr std::uintmax_t kMaxLevelLineBytes = 8u << 20;

    bool CustomLevel = false;   // browse the folder of "CustomLevelFilePath"
    bool LevelEditor = false;   // browse the folder of "LevelEditorFilePath" (wins when both are set)
    std::string CustomLevelPrefab;  // entry template: a `CustomLevel` and a rectangle
    Ref<Entity> customlevelholder;  // parent of the entries
    Ref<RectTransform> scrollbar;   // content area that grows with the list
    std::vector<std::string> filepaths;  // every file found, in listing order
    std::string PlayScene;  // scene that plays the chosen file; none: choosing only changes screen
    bool WithEditorLevels = false;  // also list the folder of "LevelEditorFilePath" after the browsed one
    std::string EditorScene;  // scene that edits the chosen file (EditLevel) or a new one (CreateLevel)

    void OnEnable() override;
    void OnFrame() override;

    void UpdateFiles();
    void readTextFile(const std::string& file_path);
    void Selectlevel(int levelindex);
    void EditLevel(int levelindex);
    void CreateLevel(int levelindex);
    // Shows the pending message in the scene's message box (a frame after enabling, once it runs).
    void ShowPendingMessage();

    // The file the player chose last, for the play scene; empty when none.
    [[nodiscard]] static const std::string& ChosenLevel();
    static void SetChosenLevel(std::string path);
    // A message for the player the next time a browser opens (a level that could not be played).
    static void SetPendingMessage(std::string message);
    [[nodiscard]] static std::optional<std::string> TakePendingMessage();
    [[nodiscard]] static bool HasPendingMessage();

    [[nodiscard]] const std::string& folder() const { return customlevel_path; }

private:
    // Files of one listing that gave no level text, reported together once the listing is read.
    struct ReadFaults {
        bool missing = false;
        int count = 0;  // unreadable or too long
        std::string first;
        level::ReadResult firstResult = level::ReadResult::Unreadable;

        void Add(level::ReadResult result, const std::string& path);
        void Report() const;
    };
    void ReadLevelLine(const std::string& file_path, ReadFaults& faults);
    void LoadScene(const std::string& name);
    // One entry per level among `found`, which becomes `filepaths`.
    void AddEntries(std::vector<std::string> found);

    FolderScan listing;
    std::string customlevel_path;
    float y_offset = 0.0f;
    float height = 0.0f;
    std::string levelstring;
    std::string filename;
};

}  // namespace vl
