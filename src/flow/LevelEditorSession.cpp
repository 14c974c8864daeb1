#include "flow/LevelEditorSession.h"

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
    requestPath_.clear();
    return r;
}

void LevelEditorSession::Begin(level::Document level, std::string fromPath) {
    model.Reset(std::move(level));
    path = std::move(fromPath);
    const LevelEditorView fresh;
    view.selected = -1;
    view.placing = false;
    view.cameraPosition = fresh.cameraPosition;
    view.yaw = fresh.yaw;
    view.pitch = fresh.pitch;
    started = true;
    testing = false;
    bestTestTime = 0.0f;
}

}  // namespace vl
