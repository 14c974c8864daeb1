/*
 * Builds the state machine as nested vectors of layers, states, transitions and parameters, and
 * finds their entries by name. Each adding call returns a reference to the stored element, so the
 * caller can chain setters or fill in further fields on it. That reference points into a vector:
 * the next addition to the same vector may reallocate and leave it dangling, so finish one element
 * before adding its sibling. Transition destinations are kept as names and not checked here, so a
 * transition may name a state that is added later.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

namespace vl {

AnimatorTransition& AnimatorTransition::When(ConditionMode mode, std::string parameter, float threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    // The flag tells a requested exit time of 1 from the field's default, which is also 1.
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::Duration(float value, bool fixed) {
    duration = value;
    // Both fields are written on every call, so Duration(0.2f) after Duration(0.5f, true) goes
    // back to a fraction.
    hasFixedDuration = fixed;
    return *this;
}

AnimatorTransition& AnimatorTransition::Offset(float normalizedTime) {
    offset = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorState::AddTransition(std::string destination) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    transitions.push_back(std::move(t));
    return transitions.back();
}

AnimatorState& AnimatorLayer::AddState(std::string stateName, ClipPtr clip, float speed) {
    AnimatorState s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    s.speed = speed;
    // A duplicate name is stored too, but FindState returns the first match, so the later state
    // can't be reached by name.
    states.push_back(std::move(s));
    return states.back();
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string destination) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    anyStateTransitions.push_back(std::move(t));
    return anyStateTransitions.back();
}

void AnimatorLayer::SetDefaultState(std::string_view stateName) {
    const int index = FindState(stateName);
    // The state must already have been added; for an unknown name the previous default index stays
    // in force.
    if (index >= 0) defaultState = index;
    else Log::Warn("Animator: layer '" + name + "' has no state '" + std::string(stateName) + "' to start in");
}

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorParameter& AnimatorController::AddParameter(std::string paramName, ParameterType type) {
    const int existing = FindParameter(paramName);
    if (existing >= 0) {
        // Adding a known name again changes only its type: its index and default values stay as
        // they were.
        parameters_[existing].type = type;
        return parameters_[existing];
    }
    AnimatorParameter p;
    p.name = std::move(paramName);
    p.type = type;
    parameters_.push_back(std::move(p));
    return parameters_.back();
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    AnimatorLayer l;
    l.name = std::move(layerName);
    l.defaultWeight = defaultWeight;
    layers_.push_back(std::move(l));
    return layers_.back();
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == paramName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == layerName) return static_cast<int>(i);
    return -1;
}

}  // namespace vl
