// Plays an AnimatorController on an entity: parameters, per-layer state machines with blending,
// transform clips applied to the entity's children, and clip events calling named operations.
//
// The animator advances in its frame tick by Time::Delta() x speed, so every after-frame tick sees
// this frame's pose; parameters written by other frame ticks apply this frame or the next.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace vl {

// A snapshot of one layer's current or next state.
class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;
    AnimatorStateInfo(const AnimatorState* state, const AnimatorLayer* layer, float normalizedTime, float length)
        : state_(state), layer_(layer), normalizedTime(normalizedTime), length(length) {}

    // True for the state's name or its "Layer.State" path.
    [[nodiscard]] bool IsName(std::string_view stateName) const;
    [[nodiscard]] bool valid() const { return state_ != nullptr; }
    [[nodiscard]] std::string_view name() const;

    const AnimatorState* state_ = nullptr;
    const AnimatorLayer* layer_ = nullptr;
    float normalizedTime = 0.0f;  // 0 at the start, 1 after one clip length; grows past 1
    float length = 0.0f;          // seconds of one pass at the state's speed
};

class Animator : public Component {
    VL_COMPONENT(Animator)
public:
    // "Leave a running state alone" for Play and CrossFade; any finite value restarts from it.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    float speed = 1.0f;  // multiplies every state's playback (and the update's delta); default 1

    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller);

    // Swapping resets every layer to its default state and every parameter to its default.
    void SetController(AnimatorControllerPtr controller);
    bool SetController(std::string_view registeredName);  // false (one log line) when unknown
    [[nodiscard]] const AnimatorController* controller() const { return controller_.get(); }

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    // Moves the float towards value with a critically damped spring of dampTime seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;

    // layer -1 picks the first layer that has the state. With kKeepTime a state that is already
    // current stays as it is; otherwise the state starts at normalizedTime, restarting it if needed.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(std::string_view state, int layer = -1, float fixedTime = kKeepTime);
    // Blends to the state over normalizedDuration of the current state's length. With kKeepTime a
    // state that is already current (or already being blended to) is left alone.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFadeInFixedTime(std::string_view state, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = kKeepTime);

    [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The state being blended to; invalid (IsName false) outside a transition.
    [[nodiscard]] AnimatorStateInfo GetNextStateInfo(int layer) const;
    [[nodiscard]] bool IsInTransition(int layer) const;

    [[nodiscard]] int layerCount() const { return static_cast<int>(layers_.size()); }
    [[nodiscard]] int GetLayerIndex(std::string_view layerName) const;
    [[nodiscard]] float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Advances by deltaTime game seconds (before speed) and applies the pose; the frame tick
    // calls it, tests and benchmarks may call it directly.
    void Update(float deltaTime);

    void OnFrame() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;  // seconds into the state, unbounded
    };
    struct LayerRuntime {
        Playing current;
        Playing next;  // state -1 outside a transition
        float transitionElapsed = 0.0f;
        float transitionLength = 0.0f;  // seconds
        float weight = 1.0f;
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;  // damping state
    };
    struct Binding {
        std::string path;
        TrackProperty property = TrackProperty::Position;
        Ref<Entity> target;
        Transform* live = nullptr;  // target's transform, checked once per update
        // One layer's weighted sum, then the result over all layers so far.
        Vector3 vector;
        Quaternion rotation;
        float weight = 0.0f;
        Vector3 outVector;
        Quaternion outRotation;
        bool outTouched = false;
    };
    struct PendingEvent {
        const ClipEvent* event = nullptr;
    };

    int ResolveParameter(std::string_view name, ParameterType wanted) const;
    int ResolveLayerForState(std::string_view state, int layer, int& stateIndex) const;
    // True the first time a kind of fault meets its subject; checked without building any text, so an
    // animator asked every frame for something it lacks allocates only for its first warning.
    [[nodiscard]] bool FirstWarning(std::string_view kind, std::string_view subject = {}, int number = 0) const;
    void Reset();
    void Bind();
    void StartState(int layer, int state, float seconds);
    void BeginTransition(int layer, int state, float durationSeconds, float startSeconds);
    bool ConditionsHold(const std::vector<TransitionCondition>& conditions) const;
    void ConsumeTriggers(const std::vector<TransitionCondition>& conditions);
    bool TryTransitions(int layer, float beforeSeconds);
    void Advance(int layer, float dt);
    void CollectEvents(const AnimatorState& state, float from, float to);
    [[nodiscard]] float StateSeconds(const AnimatorState& state) const;  // one pass at the state's speed
    void SampleLayer(int layer);
    void AccumulateState(int layer, int state, float seconds, float weight);
    void ApplyPose();
    void DispatchEvents();
    [[nodiscard]] float StateLength(const AnimatorState& state) const;
    [[nodiscard]] const AnimatorState& StateAt(int layer, int state) const;
    [[nodiscard]] AnimatorStateInfo StateInfo(int layer, bool next) const;

    AnimatorControllerPtr controller_;
    std::vector<ParamValue> params_;
    std::vector<LayerRuntime> layers_;
    std::vector<Binding> bindings_;
    struct TrackSlot {
        int binding = 0;
        std::size_t cursor = 0;  // last key segment sampled, for TransformTrack::Sample
        // A track whose keys all hold one value samples to it at every time: kept with its rotation.
        bool held = false;
        Vector3 value;
        Quaternion rotation;
    };
    [[nodiscard]] static TrackSlot SlotFor(const TransformTrack& track, int binding);
    // Per layer, per state: the binding of each of its clip's tracks.
    std::vector<std::vector<std::vector<TrackSlot>>> trackSlots_;
    std::vector<PendingEvent> pendingEvents_;
    std::vector<PendingEvent> dispatching_;
    std::vector<Ref<Component>> eventTargets_;  // reused by DispatchEvents
    struct Warned {
        std::string_view kind;  // a literal
        std::string subject;
        int number = 0;
    };
    mutable std::vector<Warned> warned_;
    bool bound_ = false;
};

}  // namespace vl
