/*
 * Holds the one editing session shared through Current(). A request is stored by RequestNew or
 * RequestOpen and handed out once by TakeRequest; Begin then puts a level into the model and
 * resets the view around it.
 */
#include "flow/LevelEditorSession.h"

#include <algorithm>

#include "flow/PieceKinds.h"

namespace vl {

LevelEditorSession& LevelEditorSession::Current() {
    static LevelEditorSession session;
    return session;
}

void LevelEditorSession::RequestNew() {
    Current().request_ = Request::New;
    Current().requestPath_.clear();
}

void LevelEditorSession::RequestOpen(std::string path) {
    Current().request_ = Request::Open;
    Current().requestPath_ = std::move(path);
}

LevelEditorSession::Request LevelEditorSession::TakeRequest(std::string& path) {
    const Request r = request_;
    path = std::move(requestPath_);
    request_ = Request::None;
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    requestPath_.clear();
    return r;
}

void LevelEditorSession::Begin(level::Document level, std::string fromPath) {
    const auto start = std::find_if(level.pieces.begin(), level.pieces.end(), [](const level::Piece& p) {
        const level::PieceKind* kind = level::PieceKinds::Find(p.kind);
        return kind != nullptr && kind->role == level::PieceRole::Start;
    });
    // Must be read before the level is moved into the model below, which leaves `start` unusable.
    // An empty level focuses on the origin.
    const Vector3 focus = start != level.pieces.end() ? start->position
                          : level.pieces.empty()       ? Vector3::zero()
                                                       : level.pieces.front().position;
    model.Reset(std::move(level));
    // Taken from the model itself, so unsaved() compares two texts made the same way and starts
    // out false.
    savedText = model.Text();
    path = std::move(fromPath);
    const LevelEditorView fresh;
    view.selected = -1;
    view.placing = false;
    // The focus height is ignored: a Start at (5, 3, 10) puts the cursor at (5, 0, 10) and the
    // camera at (5, 16, -4).
    view.cursor = {focus.x, 0.0f, focus.z};
    view.gridHeight = 0.0f;
    view.cameraPosition = Vector3{focus.x, 0.0f, focus.z} + LevelEditorView::kBehind;
    view.yaw = fresh.yaw;
    view.pitch = fresh.pitch;
    started = true;
    testing = false;
    bestTestTime = 0.0f;
}

}  // namespace vl
