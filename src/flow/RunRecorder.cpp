/*
 * Turns per-frame input polling into a list of changes and writes that list as a JSON replay.
 * OnFrame compares the axes, the key codes and the fire button with their values from the frame
 * before and passes each difference to Note; ScriptText turns the events into the script and
 * SaveReplay stores it. Events are placed by a counter of OnFrame calls, not by time.
 */
#include "flow/RunRecorder.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "flow/BuildVersion.h"
#include "flow/GhostTrack.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"

namespace vl {

VL_FIELDS(RunRecorder, levelPath, levelName, lastReplay, complete)
VL_OPERATIONS(RunRecorder, SaveReplay)

namespace {

constexpr std::array<const char*, 4> kAxes = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
constexpr const char* kFireButton = "Fire1";

}  // namespace

void RunRecorder::OnStart() {
    // Reserved once, so recording never allocates in the middle of a run.
    events_.reserve(kMaxEvents);
    sceneName_ = scene().name();
    seed_ = Random::Seed();
}

// A run of exactly kMaxEvents events is still whole; the next event is dropped and clears
// complete, which makes SaveReplay refuse.
void RunRecorder::Note(Kind kind, int code, float value) {
    if (events_.size() == kMaxEvents) {
        complete = false;
        return;
    }
    events_.push_back({frame_, kind, static_cast<std::int16_t>(code), value});
}

void RunRecorder::OnFrame() {
    for (std::size_t i = 0; i < kAxes.size(); ++i) {
        const float v = Input::AxisRaw(kAxes[i]);
        // The remembered states start at zero, so an axis held at 1 for 100 frames and then
        // released gives two events: 1 at the start and 0 at the end.
        if (v != axes_[i]) Note(Kind::Axis, static_cast<int>(i), v);
        axes_[i] = v;
    }
    for (int code = 0; code < static_cast<int>(keys_.size()); ++code) {
        const bool down = Input::Key(code);
        if (down != keys_[static_cast<std::size_t>(code)]) Note(Kind::Key, code, down ? 1.0f : 0.0f);
        keys_[static_cast<std::size_t>(code)] = down;
    }
    const bool fire = Input::Button(kFireButton);
    if (fire != fire_) Note(Kind::Button, 0, fire ? 1.0f : 0.0f);
    fire_ = fire;
    // Counted after the checks, so events of the first call carry frame 0.
    ++frame_;
}

std::string RunRecorder::ScriptText() const {
    nlohmann::ordered_json root;
    root["replay"] = {
        {"version", kBuildVersion}, {"scene", sceneName_}, {"level", levelPath}, {"seed", seed_}};
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const Event& e : events_) {
        nlohmann::ordered_json j;
        j["frame"] = e.frame;
        switch (e.kind) {
            case Kind::Axis:
                j["axis"] = kAxes[static_cast<std::size_t>(e.code)];
                j["value"] = e.value;
                break;
            case Kind::Key:
                j["key"] = e.code;
                j["down"] = e.value != 0.0f;
                break;
            case Kind::Button:
                j["button"] = kFireButton;
                j["down"] = e.value != 0.0f;
                break;
        }
        events.push_back(std::move(j));
    }
    root["events"] = std::move(events);
    // Insertion order is kept, so the "replay" header precedes "events". Indent 0 still breaks
    // lines, but without leading spaces.
    return root.dump(0);
}

void RunRecorder::SaveReplay() {
    if (!complete) {
        Log::Warn("Replay: the run was too long to record whole; not saved");
        return;
    }
    // The same file name rules as the level's ghost.
    std::string name = GhostTrack::PathFor(levelName.empty() ? sceneName_ : levelName);
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept. The next line drops the
    // last six characters unchecked, so it relies on PathFor ending its result in ".ghost":
    // "ghosts/Cave.ghost" becomes "Cave".
    name = name.substr(name.find_last_of('/') + 1);
    name = name.substr(0, name.size() - std::string(".ghost").size());
    const std::string path = DataFolder::Join({"replays", name + ".json"});
    Files::MakeFolders(DataFolder::Join("replays"));
    if (!Files::WriteAtomic(path, ScriptText())) {
        Log::Warn("Replay: could not write " + Log::Quote(path, 200));
        return;
    }
    lastReplay = path;
    Log::Info("Replay: saved " + Log::Quote(path, 200));
}

}  // namespace vl
