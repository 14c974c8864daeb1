// The state-machine asset an Animator runs: parameters, layers, states and transitions.
// Controllers are built in content code and registered by name with the engine (AnimatorControllers).
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Clip.h"

namespace vl {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
struct TransitionCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string destination;  // state name on the same layer
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;         // normalized time of the source state
    float duration = 0.0f;         // blend length: fraction of the source state, or seconds if fixed
    bool hasFixedDuration = false;
    float offset = 0.0f;           // normalized start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& When(ConditionMode mode, std::string parameter, float threshold = 0.0f);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& Duration(float value, bool fixed = false);
    AnimatorTransition& Offset(float normalizedTime);
};

struct AnimatorState {
    std::string name;
    ClipPtr clip;        // null: an empty state of length 1 s
    float speed = 1.0f;  // multiplies the animator's speed
    std::vector<AnimatorTransition> transitions;

    AnimatorTransition& AddTransition(std::string destination);
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;  // layer 0 always plays at full weight
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    AnimatorState& AddState(std::string stateName, ClipPtr clip = nullptr, float speed = 1.0f);
    AnimatorTransition& AddAnyStateTransition(std::string destination);
    void SetDefaultState(std::string_view stateName);
    [[nodiscard]] int FindState(std::string_view stateName) const;  // -1 when absent
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name);

    [[nodiscard]] const std::string& name() const { return name_; }

    AnimatorParameter& AddParameter(std::string paramName, ParameterType type);
    AnimatorLayer& AddLayer(std::string layerName, float defaultWeight = 1.0f);

    [[nodiscard]] const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    [[nodiscard]] const std::vector<AnimatorLayer>& layers() const { return layers_; }
    [[nodiscard]] std::vector<AnimatorLayer>& layers() { return layers_; }
    [[nodiscard]] int FindParameter(std::string_view paramName) const;  // -1 when absent
    [[nodiscard]] int FindLayer(std::string_view layerName) const;      // -1 when absent

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace vl
