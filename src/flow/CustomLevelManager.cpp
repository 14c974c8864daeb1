/*
 * Lists the level files of a folder as rows in a browser and opens the one chosen. OnEnable picks
 * the folder and calls UpdateFiles, which clears the old rows and starts a listing; the result
 * reaches AddEntries at once or later through OnFrame. A row carries an index into filepaths,
 * which Selectlevel and EditLevel turn back into a path before loading a scene. The chosen path
 * and the pending message are static, so they outlive the scene and its manager.
 */
#include "flow/CustomLevelManager.h"

#include <algorithm>

#include "flow/CustomLevel.h"
#include "flow/EncryptorDecryptor.h"
#include "flow/ErrorScript.h"
#include "flow/UIchange.h"
#include "flow/LevelFormat.h"
#include "flow/GotolvlLoad.h"
#include "flow/LevelEditorSession.h"
#include "flow/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/store/Files.h"
#include "platform/store/Prefs.h"

namespace vl {

VL_FIELDS(CustomLevelManager, CustomLevel, LevelEditor, CustomLevelPrefab, PlayScene, WithEditorLevels, EditorScene)
VL_OPERATIONS(CustomLevelManager, UpdateFiles, Selectlevel, EditLevel, CreateLevel, ShowPendingMessage)

namespace {

constexpr std::size_t kQuotedPathBytes = 200;

// Held in a function-local static, so it is created on first use and shared by all managers.
std::string& Chosen() {
    static std::string chosen;
    return chosen;
}

std::optional<std::string>& Pending() {
    static std::optional<std::string> pending;
    return pending;
}

}  // namespace

const std::string& CustomLevelManager::ChosenLevel() { return Chosen(); }
void CustomLevelManager::SetChosenLevel(std::string path) { Chosen() = std::move(path); }
void CustomLevelManager::SetPendingMessage(std::string message) { Pending() = std::move(message); }
bool CustomLevelManager::HasPendingMessage() { return Pending().has_value(); }
std::optional<std::string> CustomLevelManager::TakePendingMessage() {
    std::optional<std::string> out = std::move(Pending());
    // Moving from an optional leaves it engaged, so without this reset HasPendingMessage would
    // stay true and the message would be taken again.
    Pending().reset();
    return out;
}

void CustomLevelManager::OnEnable() {
    if (CustomLevel) customlevel_path = Prefs::GetString(keys::CustomLevelFilePath);
    // Runs second, so the editor's folder wins when both flags are set.
    if (LevelEditor) customlevel_path = Prefs::GetString(keys::LevelEditorFilePath);
    height = scrollbar ? scrollbar->sizeDelta.y : 0.0f;
    UpdateFiles();
    // The browser may be enabled while its scene is still being built, before the box can animate.
    if (HasPendingMessage()) Schedule("ShowPendingMessage", 0.0f);
}

void CustomLevelManager::ShowPendingMessage() {
    // The message is taken before a box is looked for, so it is delivered once: in the box, or in
    // the log if the scene has none.
    if (auto message = TakePendingMessage()) {
        if (ErrorScript* box = Scene::Current().Find<ErrorScript>()) box->ConfirmationMessage(*message);
        else Log::Warn(*message);
    }
}

void CustomLevelManager::UpdateFiles() {
    if (customlevelholder) {
        // The vl:: prefix is needed because this class has a member named CustomLevel, which hides
        // the type.
        std::vector<vl::CustomLevel*> entries;
        customlevelholder->GetAllInChildren<vl::CustomLevel>(entries, true);
        for (vl::CustomLevel* entry : entries) Destroy(entry->entity());
    }
    // Row position and paths restart together. The listing may still be running when this method
    // returns, and until it is done filepaths stays empty, so Selectlevel rejects any index.
    y_offset = 0.0f;
    filepaths.clear();
    // An empty setting would list the working folder; a missing folder lists nothing. A folder too
    // large to list at once (the root of the disk) fills the list from OnFrame when it is done.
    if (!customlevel_path.empty() && Files::IsFolder(customlevel_path) &&
        listing.Start(customlevel_path, "*.clv", true))
        AddEntries(listing.Take());
    else if (WithEditorLevels && !listing.Busy())
        AddEntries({});
}

void CustomLevelManager::OnFrame() {
    if (listing.Ready()) AddEntries(listing.Take());
}

// Replaces filepaths, then builds a row for each file that yields a level name. The editor's
// folder is skipped if it is the browsed one, and paths already found are not added twice, as
// happens when it lies inside the browsed folder.
void CustomLevelManager::AddEntries(std::vector<std::string> found) {
    filepaths = std::move(found);
    // The editor's own levels follow the browsed ones: a small folder the game writes itself.
    const std::string editorFolder = Prefs::GetString(keys::LevelEditorFilePath);
    if (WithEditorLevels && !editorFolder.empty() && editorFolder != customlevel_path && Files::IsFolder(editorFolder))
        for (std::string& path : Files::List(editorFolder, "*.clv", true))
            if (std::find(filepaths.begin(), filepaths.end(), path) == filepaths.end()) filepaths.push_back(std::move(path));
    // A folder of broken files is one fault to the reader of the log, not one line per file.
    ReadFaults faults;
    // The index counts files, not rows. If the second of three files has no name, the rows carry 0
    // and 2 and still match filepaths, while y_offset moves only for rows made and leaves no gap.
    for (std::size_t i = 0; i < filepaths.size(); ++i) {
        // Cleared first: a file that cannot be read must not inherit the previous file's level.
        levelstring.clear();
        ReadLevelLine(filepaths[i], faults);
        levelstring = EncryptorDecryptor::EncryptDecrypt(levelstring);
        const std::size_t hash = levelstring.find('#');
        if (hash == std::string::npos) continue;
        const std::size_t next = levelstring.find('#', hash + 1);
        // The name lies between the first two '#' marks, or runs to the end if there is only one:
        // "x#Maze#y" has them at 1 and 6, so four characters from 2 give "Maze".
        filename = levelstring.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1);
        if (!customlevelholder || CustomLevelPrefab.empty()) continue;
        Entity* entry = Spawn(CustomLevelPrefab, {}, {}, &customlevelholder->transform());
        if (entry == nullptr) continue;
        if (auto* rt = entry->Get<RectTransform>()) rt->anchoredPosition = {kEntryX, y_offset + kFirstEntryY};
        y_offset -= kEntrySpacing;
        if (auto* level = entry->GetInChildren<vl::CustomLevel>(true)) {
            level->levelindex = static_cast<int>(i);
            if (level->levelname) level->levelname->text = filename;
        }
        if (scrollbar) scrollbar->sizeDelta = {0.0f, height};
        height += kEntrySpacing;
    }
    faults.Report();
}

void CustomLevelManager::readTextFile(const std::string& file_path) {
    ReadFaults faults;
    ReadLevelLine(file_path, faults);
    faults.Report();
}

// On failure levelstring keeps its old value and the fault is only collected, so a caller looping
// over files must clear it first.
void CustomLevelManager::ReadLevelLine(const std::string& file_path, ReadFaults& faults) {
    std::string line;
    const level::ReadResult result = level::ReadLastLine(file_path, kMaxLevelLineBytes, line);
    if (result == level::ReadResult::Read) levelstring = std::move(line);
    else faults.Add(result, file_path);
}

// Missing files set a flag and are not counted. Of the other failures only the first path and its
// result are kept, as Report names just that one.
void CustomLevelManager::ReadFaults::Add(level::ReadResult result, const std::string& path) {
    if (result == level::ReadResult::Missing) {
        missing = true;
        return;
    }
    if (count++ == 0) {
        first = path;
        firstResult = result;
    }
}

void CustomLevelManager::ReadFaults::Report() const {
    if (missing) Log::Info("Not exist");
    if (count == 0) return;
    const std::string quoted = Log::Quote(first, kQuotedPathBytes);
    std::string line = firstResult == level::ReadResult::TooLong
                           ? "Levels: " + quoted + " has a last line too long to be a level"
                           : "Levels: cannot read " + quoted;
    // The first failure is already named, so four failures read as that file "and 3 more". The
    // wording before it follows the first failure's kind, even if the others differ.
    if (count > 1) line += " and " + std::to_string(count - 1) + " more level files could not be read";
    Log::Warn(line);
}

void CustomLevelManager::Selectlevel(int levelindex) {
    if (levelindex < 0 || static_cast<std::size_t>(levelindex) >= filepaths.size()) {
        Log::Warn("Levels: no level file " + std::to_string(levelindex));
        return;
    }
    // Stored before the scene load, since the path is handed over through the static and not as an
    // argument.
    SetChosenLevel(filepaths[static_cast<std::size_t>(levelindex)]);
    if (auto* change = entity().Get<UIchange>()) change->ChangeUI();
    LoadScene(PlayScene);
}

void CustomLevelManager::LoadScene(const std::string& name) {
    if (name.empty()) return;
    // Finds the scene's build index by name, or -1 if it is not registered. The GotolvlLoad object
    // needs an index, so an unknown name, or a scene without that object, goes to SceneManager by
    // name.
    const int index = [&] {
        for (const SceneDefinition& def : Engine::Current().sceneRegistry().All())
            if (def.name == name) return def.buildIndex;
        return -1;
    }();
    if (GotolvlLoad* loader = Scene::Current().Find<GotolvlLoad>(); loader != nullptr && index >= 0)
        loader->LoadLevel(index);
    else
        SceneManager::Load(name);
}

// Without an editor scene both behave as choosing the level.
void CustomLevelManager::EditLevel(int levelindex) {
    // A bad index also goes to Selectlevel, which logs the warning and loads nothing.
    if (EditorScene.empty() || levelindex < 0 || static_cast<std::size_t>(levelindex) >= filepaths.size()) {
        Selectlevel(levelindex);
        return;
    }
    // The request is left with the session before the editor scene is loaded.
    LevelEditorSession::RequestOpen(filepaths[static_cast<std::size_t>(levelindex)]);
    LoadScene(EditorScene);
}

// The index matters only without an editor scene, when it is passed on to Selectlevel.
void CustomLevelManager::CreateLevel(int levelindex) {
    if (EditorScene.empty()) {
        Selectlevel(levelindex);
        return;
    }
    LevelEditorSession::RequestNew();
    LoadScene(EditorScene);
}

}  // namespace vl
