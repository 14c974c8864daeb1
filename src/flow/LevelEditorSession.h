// What the editor keeps while its scene is away: the level with its history, where the view was,
// and the test run in progress, so a test play comes back to the editor as it was left.
#pragma once

#include <string>

#include "flow/LevelEditModel.h"
#include "platform/math/Vector3.h"

namespace vl {

struct LevelEditorView {
    static constexpr Vector3 kBehind{0.0f, 16.0f, -14.0f};  // m from what the view first looks at

    Vector3 cameraPosition = kBehind;
    float yaw = 0.0f;     // degrees about y
    float pitch = 45.0f;  // degrees down
    Vector3 cursor;       // on the grid or on top of a piece
    float gridHeight = 0.0f;  // m: the plane the cursor moves on
    int kind = 0;         // palette entry
    int selected = -1;    // piece index; -1: none
    bool placing = false;  // a palette kind is armed
};

class LevelEditorSession {
public:
    enum class Request { None, New, Open };

    LevelEditModel model;
    std::string path;  // the file it was opened from or saved to; empty: never saved
    std::string savedText;  // the level text as last opened or saved
    LevelEditorView view;
    bool started = false;      // a level is being edited
    bool testing = false;      // a test run was started from the editor
    float bestTestTime = 0.0f; // s; 0: no test run reached a finish
    std::string message;       // for the editor's status line when it opens next

    [[nodiscard]] static LevelEditorSession& Current();
    // Asked by the level browser before it loads the editor.
    static void RequestNew();
    static void RequestOpen(std::string path);
    // The request, once: the editor scene takes it when it is built.
    [[nodiscard]] Request TakeRequest(std::string& path);

    [[nodiscard]] bool unsaved() const { return model.Text() != savedText; }

    // Starts over with `level`, forgetting the view's selection and the test times; the view looks at
    // the level's first Start (or its first piece) from behind.
    void Begin(level::Document level, std::string fromPath);

private:
    Request request_ = Request::None;
    std::string requestPath_;
};

}  // namespace vl
