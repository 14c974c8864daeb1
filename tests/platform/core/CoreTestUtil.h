// Small components that record what the engine does to them, for the core tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace vl::test {

constexpr float kFrame = 1.0f / 60.0f;

// Every hook appends "label:Hook" to one shared journal, so order across components shows.
class Recorder : public Component {
    VL_COMPONENT(Recorder)
public:
    explicit Recorder(std::string label = "r", std::vector<std::string>* journal = nullptr)
        : label_(std::move(label)), journal_(journal) {}

    int frames = 0;
    int afterFrames = 0;
    int physicsSteps = 0;

    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnFrame() override {
        ++frames;
        Note("Frame");
    }
    void OnAfterFrame() override {
        ++afterFrames;
        Note("AfterFrame");
    }
    void OnPhysicsStep() override {
        ++physicsSteps;
        Note("Physics");
    }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
    void OnQuit() override { Note("Quit"); }

    void Ping() { Note("Ping"); }

    // Hooks recorded without the per-tick noise.
    static std::vector<std::string> WithoutTicks(const std::vector<std::string>& journal) {
        std::vector<std::string> out;
        for (const std::string& line : journal)
            if (line.find(":Frame") == std::string::npos && line.find(":AfterFrame") == std::string::npos &&
                line.find(":Physics") == std::string::npos)
                out.push_back(line);
        return out;
    }

private:
    void Note(const char* hook) {
        if (journal_ != nullptr) journal_->push_back(label_ + ":" + hook);
    }
    std::string label_;
    std::vector<std::string>* journal_;
};

}  // namespace vl::test
