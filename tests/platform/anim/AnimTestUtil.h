// A tiny animated body for the animation tests: a root with an "Arm" child, and a component that
// counts the clip events it receives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace vl::test {

class EventCounter : public Component {
    VL_COMPONENT(EventCounter)
public:
    int hits = 0;
    int ends = 0;
    std::vector<float> values;
    void Hit() { ++hits; }
    void End() { ++ends; }
    void Value(float v) { values.push_back(v); }
};

struct Body {
    Engine engine;
    Entity* root = nullptr;
    Entity* arm = nullptr;
    Animator* animator = nullptr;
    EventCounter* counter = nullptr;

    explicit Body(AnimatorControllerPtr controller) {
        root = &engine.scene().CreateEntity("Body");
        arm = &engine.scene().CreateEntity("Arm", &root->transform());
        counter = &root->Add<EventCounter>();
        animator = &root->Add<Animator>(std::move(controller));
    }
};

// A clip of `length` seconds moving "Arm" along x from 0 to 1.
inline ClipPtr ArmClip(std::string name, float length, bool loop, float xFrom = 0.0f, float xTo = 1.0f) {
    auto clip = std::make_shared<Clip>(std::move(name), length, loop);
    clip->AddTrack("Arm", TrackProperty::Position, {{0.0f, {xFrom, 0, 0}}, {length, {xTo, 0, 0}}});
    return clip;
}

}  // namespace vl::test
