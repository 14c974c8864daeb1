/*
 * Plays a controller's states on a hierarchy of transforms and calls operations for the events in
 * their clips. Reset turns the controller into runtime data: parameter values, layer states and
 * one binding for each animated property. Update then advances every layer's time and transitions,
 * blends the sampled tracks into the bindings, writes the pose and dispatches the collected
 * events, in that order. Play and CrossFade only change the layer states, so their effect on the
 * pose shows at the next Update. Bad names and indices are logged once and otherwise ignored.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/AnimatorControllers.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace vl {

VL_FIELDS(Animator, speed)

namespace {

// A tiny clip played with a huge delta would otherwise fire its events thousands of times.
constexpr int kMaxEventPassesPerUpdate = 64;
// A state slower than this counts as standing still, and its length is not divided by its speed.
constexpr float kMinSpeed = 1e-6f;

// The keep value is a marker passed through unchanged, so exact comparison is right here.
bool IsKeep(float t) { return t == Animator::kKeepTime; }

// True when all keys have the same value, so the track needs no sampling. A NaN key differs even
// from itself and makes the track count as moving.
bool Holds(const TransformTrack& track) {
    if (track.keys.empty()) return false;
    const Vector3 v = track.keys.front().value;
    for (const Keyframe& k : track.keys)
        if (!(k.value.x == v.x && k.value.y == v.y && k.value.z == v.z)) return false;
    return true;
}

// Exact equality, unlike the vector's and rotation's own tolerant comparisons.
bool SameBits(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// A quaternion and its negation are the same turn but count as different here, which costs at most
// one needless write.
bool SameBits(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

// Accepts the bare state name or "Layer.State": for layer "Base" and state "Run", both "Run" and
// "Base.Run" match. The length test comes first and keeps the index of the dot inside the text.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (state_ == nullptr) return false;
    if (stateName == state_->name) return true;
    if (layer_ == nullptr) return false;
    const std::string& layerName = layer_->name;
    return stateName.size() == layerName.size() + 1 + state_->name.size() && stateName.starts_with(layerName) &&
           stateName[layerName.size()] == '.' && stateName.substr(layerName.size() + 1) == state_->name;
}

std::string_view AnimatorStateInfo::name() const { return state_ != nullptr ? std::string_view(state_->name) : ""; }

Animator::Animator(AnimatorControllerPtr controller) { SetController(std::move(controller)); }

// A new controller drops all parameter values, running states and bindings, since their indices
// belong to the old one. An empty pointer leaves the animator idle.
void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    Reset();
}

// An unknown name returns false and leaves the current controller playing.
bool Animator::SetController(std::string_view registeredName) {
    Engine* engine = Engine::CurrentOrNull();
    AnimatorControllerPtr found = engine != nullptr ? AnimatorControllers::Of(*engine).Find(registeredName) : nullptr;
    if (!found) {
        if (FirstWarning("controller", registeredName))
            Log::Warn("Animator: no controller named '" + std::string(registeredName) + "'");
        return false;
    }
    SetController(std::move(found));
    return true;
}

// Returns true the first time a kind, subject and number come together, so a mistake repeated
// every frame fills one log line. The number keeps apart the same state name asked for on
// different layers.
bool Animator::FirstWarning(std::string_view kind, std::string_view subject, int number) const {
    for (const Warned& w : warned_)
        if (w.number == number && w.kind == kind && w.subject == subject) return false;
    warned_.push_back({kind, std::string(subject), number});
    return true;
}

// Rebuilds everything derived from the controller. The order of the lists matters: parameters,
// layers and states keep the controller's own indices, and other methods use those indices without
// a further lookup.
void Animator::Reset() {
    params_.clear();
    layers_.clear();
    bindings_.clear();
    trackSlots_.clear();
    pendingEvents_.clear();
    bound_ = false;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
    }
    const auto& layers = controller_->layers();
    trackSlots_.resize(layers.size());
    std::size_t eventRoom = 0;  // a clip's events at once: room made now, not when the first one fires
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayer& layer = layers[li];
        LayerRuntime rt;
        // The base layer starts at full weight whatever its default says, as SetLayerWeight also
        // keeps it.
        rt.weight = li == 0 ? 1.0f : Mathf::Clamp01(layer.defaultWeight);
        // A layer without states gets -1, which the other methods read as nothing playing. A
        // default outside the list is pulled to its nearest end.
        rt.current.state = layer.states.empty() ? -1 : Mathf::Clamp(layer.defaultState, 0,
                                                                     static_cast<int>(layer.states.size()) - 1);
        layers_.push_back(rt);
        trackSlots_[li].resize(layer.states.size());
        for (std::size_t si = 0; si < layer.states.size(); ++si) {
            const ClipPtr& clip = layer.states[si].clip;
            // The state keeps an empty slot list, and AccumulateState skips it for the same
            // missing clip.
            if (!clip) continue;
            eventRoom = std::max(eventRoom, clip->events().size());
            for (const TransformTrack& track : clip->tracks()) {
                // Tracks from different states and layers that move the same property of the same
                // child share one binding. That is what lets their values be blended together.
                auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
                    return b.path == track.path && b.property == track.property;
                });
                if (it == bindings_.end()) {
                    Binding b;
                    b.path = track.path;
                    b.property = track.property;
                    bindings_.push_back(std::move(b));
                    it = bindings_.end() - 1;
                }
                // Slots are added in track order, because AccumulateState pairs slot k with track
                // k.
                trackSlots_[li][si].push_back(SlotFor(track, static_cast<int>(it - bindings_.begin())));
            }
        }
    }
    if (eventRoom == 0) return;
    constexpr std::size_t kEventTargets = 16;  // components of the animated entity an event is offered to
    // A layer crossing over samples two states in one step.
    pendingEvents_.reserve(2 * eventRoom * layers.size());
    // DispatchEvents swaps this buffer with the pending one, so both need the room. With at most 3
    // events in a clip and 2 layers, that is 2 * 3 * 2 = 12 entries; a step over several loops may
    // still grow them.
    dispatching_.reserve(2 * eventRoom * layers.size());
    eventTargets_.reserve(kEventTargets);
}

// For a track that holds still, the value and its quaternion are worked out once here and reused
// at every sample.
Animator::TrackSlot Animator::SlotFor(const TransformTrack& track, int binding) {
    TrackSlot slot;
    slot.binding = binding;
    slot.held = Holds(track);
    if (slot.held) {
        slot.value = track.keys.front().value;
        slot.rotation = Quaternion::Euler(slot.value);
    }
    return slot;
}

// Finds the target of each binding by its path, the empty path being the animated entity itself.
// It runs at the first Update after a Reset. A missing child is logged and leaves the binding
// without a target, so its values are blended but not written.
void Animator::Bind() {
    bound_ = true;
    for (Binding& b : bindings_) {
        Transform* t = b.path.empty() ? &transform() : transform().Find(b.path);
        b.target.Reset(t != nullptr ? &t->entity() : nullptr);
        if (t == nullptr)
            if (FirstWarning("path", b.path))
                Log::Warn("Animator on '" + name() + "': no child at path '" + b.path + "'");
    }
}

// Does no range check: callers pass a layer and state that were already resolved or are playing.
const AnimatorState& Animator::StateAt(int layer, int state) const {
    return controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

// A state without a clip counts as one second long, which gives exit times and normalised times
// something to measure against.
float Animator::StateLength(const AnimatorState& state) const { return state.clip ? state.clip->length() : 1.0f; }

// Real playing time of one pass: a 2 s clip takes 1 s at speed 2 and 4 s at speed -0.5. A state
// standing still gives its plain length instead of a division by nearly zero.
float Animator::StateSeconds(const AnimatorState& state) const {
    const float s = Mathf::Abs(state.speed);
    return s > kMinSpeed ? StateLength(state) / s : StateLength(state);
}

// Gives the index into params_, or -1 after one warning when the name is unknown or has another
// type. The setters then do nothing and the getters return false or zero.
int Animator::ResolveParameter(std::string_view name, ParameterType wanted) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        if (FirstWarning("param", name))
            Log::Warn("Animator on '" + this->name() + "': parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    if (controller_->parameters()[static_cast<std::size_t>(index)].type != wanted) {
        if (FirstWarning("paramtype", name))
            Log::Warn("Animator on '" + this->name() + "': parameter '" + std::string(name) + "' has another type");
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = ResolveParameter(name, ParameterType::Bool);
    if (i >= 0) params_[i].b = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = ResolveParameter(name, ParameterType::Int);
    if (i >= 0) params_[i].i = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = ResolveParameter(name, ParameterType::Float);
    if (i < 0 || !Mathf::IsFinite(value)) return;
    params_[i].f = value;
    // The value jumps, so the speed left from earlier damping is dropped; otherwise the next
    // damped call would start with a push.
    params_[i].velocity = 0.0f;
}

// Moves the value a step towards the target and keeps the velocity between calls, so it has to be
// called repeatedly to arrive.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    const int i = ResolveParameter(name, ParameterType::Float);
    if (i < 0 || !Mathf::IsFinite(value)) return;
    ParamValue& p = params_[i];
    // Written as a negation so that a NaN damping time also sets the value directly.
    if (!(dampTime > 0.0f)) {
        p.f = value;
        p.velocity = 0.0f;
        return;
    }
    // With no time passed the value stays where it is.
    if (!(deltaTime > 0.0f)) return;
    p.f = Mathf::SmoothDamp(p.f, value, p.velocity, dampTime, deltaTime);
}

// A trigger shares the bool field and stays raised until a transition that lists it fires or
// ResetTrigger lowers it.
void Animator::SetTrigger(std::string_view name) {
    const int i = ResolveParameter(name, ParameterType::Trigger);
    if (i >= 0) params_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = ResolveParameter(name, ParameterType::Trigger);
    if (i >= 0) params_[i].b = false;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ResolveParameter(name, ParameterType::Bool);
    return i >= 0 && params_[i].b;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ResolveParameter(name, ParameterType::Int);
    return i >= 0 ? params_[i].i : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ResolveParameter(name, ParameterType::Float);
    return i >= 0 ? params_[i].f : 0.0f;
}

// Asks without a warning and whatever the type, unlike the getters.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// Finds the state on the given layer, or on the first layer that has it when the layer is
// negative. It returns the layer and puts the state's index in stateIndex; both are -1 when
// nothing is found. A layer past the end is not searched and ends in the warning.
int Animator::ResolveLayerForState(std::string_view state, int layer, int& stateIndex) const {
    stateIndex = -1;
    if (!controller_) {
        if (FirstWarning("nocontroller"))
            Log::Warn("Animator on '" + name() + "': no controller to play '" + std::string(state) + "'");
        return -1;
    }
    const auto& layers = controller_->layers();
    auto findIn = [&](int li) {
        const AnimatorLayer& l = layers[static_cast<std::size_t>(li)];
        // The full text is tried as a state name first, so a state whose own name contains a dot
        // is still found.
        int si = l.FindState(state);
        // "Layer.State" names the layer too.
        if (si < 0 && state.size() > l.name.size() + 1 && state.starts_with(l.name) && state[l.name.size()] == '.')
            si = l.FindState(state.substr(l.name.size() + 1));
        return si;
    };
    if (layer >= 0 && layer < static_cast<int>(layers.size())) {
        stateIndex = findIn(layer);
        if (stateIndex >= 0) return layer;
    } else if (layer < 0) {
        for (int li = 0; li < static_cast<int>(layers.size()); ++li) {
            stateIndex = findIn(li);
            if (stateIndex >= 0) return li;
        }
    }
    if (FirstWarning("state", state, layer))
        Log::Warn("Animator on '" + name() + "': state '" + std::string(state) + "' not found" +
                  (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
    return -1;
}

// Switches at once and cancels a running transition. The time is in clip seconds, and one that is
// not finite becomes 0.
void Animator::StartState(int layer, int state, float seconds) {
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    l.current = {state, Mathf::IsFinite(seconds) ? seconds : 0.0f};
    l.next = {};
    l.transitionElapsed = 0.0f;
    l.transitionLength = 0.0f;
}

// Starts a blend from the current state to the given one. The current state keeps running beside
// it until Advance has counted the full duration.
void Animator::BeginTransition(int layer, int state, float durationSeconds, float startSeconds) {
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    // A zero, negative or non-finite duration becomes a direct switch, so SampleLayer does not
    // divide by it.
    if (!(durationSeconds > 0.0f) || !Mathf::IsFinite(durationSeconds)) {
        StartState(layer, state, startSeconds);
        return;
    }
    // For a blend of 0.5 s interrupted after 0.3 s, the incoming state becomes the new source;
    // after 0.1 s the old source stays and the incoming state is dropped.
    if (l.next.state >= 0) {
        // Interrupted: the blend carries on from whichever side dominated.
        if (l.transitionElapsed >= 0.5f * l.transitionLength) l.current = l.next;
    }
    l.next = {state, Mathf::IsFinite(startSeconds) ? startSeconds : 0.0f};
    l.transitionElapsed = 0.0f;
    l.transitionLength = durationSeconds;
}

// Starts the state at a fraction of its length, or lets it run on when the time is the keep value.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int si = -1;
    const int li = ResolveLayerForState(state, layer, si);
    if (li < 0) return;
    LayerRuntime& l = layers_[static_cast<std::size_t>(li)];
    if (IsKeep(normalizedTime)) {
        if (l.current.state == si) {
            l.next = {};  // keeps running where it is
            return;
        }
        // The state was fading in: it becomes the current one with its time kept, and the rest of
        // the blend is skipped.
        if (l.next.state == si) {
            l.current = l.next;
            l.next = {};
            return;
        }
        // The state was not running, so there is no time to keep and it starts at the beginning.
        normalizedTime = 0.0f;
    }
    if (!Mathf::IsFinite(normalizedTime)) normalizedTime = 0.0f;
    // A fraction becomes clip seconds here: 0.25 of a 2 s clip starts at 0.5 s.
    StartState(li, si, normalizedTime * StateLength(StateAt(li, si)));
}

void Animator::PlayInFixedTime(std::string_view state, int layer, float fixedTime) {
    int si = -1;
    const int li = ResolveLayerForState(state, layer, si);
    if (li < 0) return;
    const float length = StateLength(StateAt(li, si));
    // Passes the layer already found, so a negative layer is not searched again. The keep value
    // must go through undivided, or Play would not recognise it.
    Play(state, li, IsKeep(fixedTime) ? kKeepTime : fixedTime / length);
}

// The duration is a fraction of the source state's playing time, the offset a fraction of the
// target's length. From a 2 s state at speed 1, a duration of 0.25 blends for 0.5 s; with nothing
// playing it comes to 0 and switches at once.
void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
    int si = -1;
    const int li = ResolveLayerForState(state, layer, si);
    if (li < 0) return;
    const LayerRuntime& l = layers_[static_cast<std::size_t>(li)];
    const float sourceSeconds = l.current.state >= 0 ? StateSeconds(StateAt(li, l.current.state)) : 0.0f;
    const float length = StateLength(StateAt(li, si));
    CrossFadeInFixedTime(state, normalizedDuration * sourceSeconds, li,
                         IsKeep(normalizedTimeOffset) ? kKeepTime : normalizedTimeOffset * length);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float fixedDuration, int layer, float fixedTimeOffset) {
    int si = -1;
    const int li = ResolveLayerForState(state, layer, si);
    if (li < 0) return;
    const LayerRuntime& l = layers_[static_cast<std::size_t>(li)];
    if (IsKeep(fixedTimeOffset)) {
        // Already fading to this state, or playing it with no fade: repeating the call every frame
        // must not restart it.
        if (l.next.state == si || (l.current.state == si && l.next.state < 0)) return;
        fixedTimeOffset = 0.0f;
    }
    BeginTransition(li, si, fixedDuration, fixedTimeOffset);
}

// Describes the current or the incoming state; the result is empty for a bad layer or when no such
// state runs. The normalised time is not wrapped: 3 s into a 2 s clip gives 1.5, so its whole part
// counts finished passes.
AnimatorStateInfo Animator::StateInfo(int layer, bool next) const {
    if (layer < 0 || layer >= layerCount()) {
        if (FirstWarning("layer", {}, layer)) Log::Warn("Animator on '" + name() + "': no layer " + std::to_string(layer));
        return {};
    }
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    const Playing& p = next ? l.next : l.current;
    if (p.state < 0) return {};
    const AnimatorState& s = StateAt(layer, p.state);
    return {&s, &controller_->layers()[static_cast<std::size_t>(layer)], p.time / StateLength(s), StateSeconds(s)};
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const { return StateInfo(layer, false); }

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const { return StateInfo(layer, true); }

// A bad layer simply answers false, without the warning that StateInfo gives.
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        if (FirstWarning("layer", {}, layer)) Log::Warn("Animator on '" + name() + "': no layer " + std::to_string(layer));
        return;
    }
    if (layer == 0 || !Mathf::IsFinite(weight)) return;  // the base layer always plays in full
    layers_[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// True when every condition holds, and so also for an empty list; TryTransitions deals with empty
// lists before calling. An unknown parameter makes the transition impossible. Nothing is changed
// here: triggers are lowered only once a transition fires.
bool Animator::ConditionsHold(const std::vector<TransitionCondition>& conditions) const {
    for (const TransitionCondition& c : conditions) {
        const int i = controller_->FindParameter(c.parameter);
        if (i < 0) {
            if (FirstWarning("param", c.parameter))
                Log::Warn("Animator on '" + name() + "': parameter '" + c.parameter + "' does not exist");
            return false;
        }
        const ParameterType type = controller_->parameters()[static_cast<std::size_t>(i)].type;
        const ParamValue& v = params_[static_cast<std::size_t>(i)];
        // Integers are compared as floats, so one threshold field serves both number types.
        const float number = type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = number > c.threshold; break;
            case ConditionMode::Less: ok = number < c.threshold; break;
            case ConditionMode::Equals: ok = number == c.threshold; break;
            case ConditionMode::NotEqual: ok = number != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Lowers the triggers among the conditions, so one SetTrigger does not fire the same transition
// again at the next update.
void Animator::ConsumeTriggers(const std::vector<TransitionCondition>& conditions) {
    for (const TransitionCondition& c : conditions) {
        const int i = controller_->FindParameter(c.parameter);
        if (i >= 0 && controller_->parameters()[static_cast<std::size_t>(i)].type == ParameterType::Trigger)
            params_[static_cast<std::size_t>(i)].b = false;
    }
}

// Starts the first transition that is due, looking at the any-state list before the current
// state's own. List order is therefore priority. The time before this update is needed to notice
// an exit point that was passed at a loop's end.
bool Animator::TryTransitions(int layer, float beforeSeconds) {
    const AnimatorLayer& def = controller_->layers()[static_cast<std::size_t>(layer)];
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    const int current = l.current.state;
    auto fire = [&](const AnimatorTransition& t, int dest) {
        ConsumeTriggers(t.conditions);
        const float sourceSeconds = current >= 0 ? StateSeconds(StateAt(layer, current)) : 0.0f;
        // Without a fixed duration the value is a fraction of the source's playing time: 0.25 of a
        // state that takes 2 s blends for 0.5 s.
        const float duration = t.hasFixedDuration ? t.duration : t.duration * sourceSeconds;
        BeginTransition(layer, dest, duration, t.offset * StateLength(StateAt(layer, dest)));
    };
    for (const AnimatorTransition& t : def.anyStateTransitions) {
        const int dest = def.FindState(t.destination);
        if (dest < 0 || (dest == current && !t.canTransitionToSelf)) continue;
        // Without a condition it would be due at every update, so such an entry is skipped.
        if (t.conditions.empty() || !ConditionsHold(t.conditions)) continue;
        fire(t, dest);
        return true;
    }
    if (current < 0) return false;
    const AnimatorState& state = StateAt(layer, current);
    const float length = StateLength(state);
    const bool loop = state.clip && state.clip->loop();
    const float before = beforeSeconds / length;
    const float now = l.current.time / length;
    for (const AnimatorTransition& t : state.transitions) {
        const int dest = def.FindState(t.destination);
        if (dest < 0) {
            if (FirstWarning("transition", t.destination))
                Log::Warn("Animator on '" + name() + "': transition to unknown state '" + t.destination + "'");
            continue;
        }
        if (t.hasExitTime) {
            // Say exitTime is 0.9 on a loop. Going from 0.80 to 0.95 reaches it by the fraction,
            // and going from 0.85 to 1.05 reaches it because the whole part rose. Going from 1.1
            // to 1.2 does neither, so the state waits for the next round.
            bool reached = now >= t.exitTime;
            // Below 1 on a looping state, the exit point comes round again on every loop.
            if (reached && loop && t.exitTime < 1.0f)
                reached = now - std::floor(now) >= t.exitTime || std::floor(now) > std::floor(before);
            if (!reached) continue;
        } else if (t.conditions.empty()) {
            continue;  // neither exit time nor condition: would fire forever
        }
        // With an exit time and conditions, both must be met in the same update; a condition that
        // holds earlier has to hold still.
        if (!ConditionsHold(t.conditions)) continue;
        fire(t, dest);
        return true;
    }
    return false;
}

// Notes the events whose time lies between two moments of the state. They are only gathered here
// and called later by DispatchEvents, so no operation can change the layers in the middle of an
// update.
void Animator::CollectEvents(const AnimatorState& state, float from, float to) {
    if (!state.clip || state.clip->events().empty() || from == to) return;
    const Clip& clip = *state.clip;
    const float length = clip.length();
    const bool forward = to > from;
    const float lo = forward ? from : to;
    const float hi = forward ? to : from;
    // Forward covers [from, to), backward (to, from]: each moment of a pass belongs to one update.
    auto inRange = [&](float t) { return forward ? (t >= lo && t < hi) : (t > lo && t <= hi); };
    // Time runs on past the end of a clip that does not loop, so each of its events is passed once
    // and then left behind.
    if (!clip.loop()) {
        for (const ClipEvent& e : clip.events())
            if (inRange(e.time)) pendingEvents_.push_back({&e});
        return;
    }
    // Counts the loops touched. With a 2 s clip going from 3.5 to 4.5 these are passes 1 and 2: an
    // event at 1.8 is met at 3.8, and one at 0.2 at 4.2.
    const double firstPass = std::floor(static_cast<double>(lo) / length);
    double lastPass = std::floor(static_cast<double>(hi) / length);
    // Limits one update to 64 passes, counted from the lowest one.
    if (lastPass - firstPass >= kMaxEventPassesPerUpdate) lastPass = firstPass + kMaxEventPassesPerUpdate - 1;
    auto collectPass = [&](double pass) {
        const float base = static_cast<float>(pass * length);
        for (const ClipEvent& e : clip.events())
            if (inRange(base + e.time)) pendingEvents_.push_back({&e});
    };
    if (forward) {
        for (double p = firstPass; p <= lastPass; p += 1.0) collectPass(p);
    } else {
        // Backwards the later pass is met first, so passes are taken in falling order; within a
        // pass the events keep the clip's order.
        for (double p = lastPass; p >= firstPass; p -= 1.0) collectPass(p);
    }
}

// Moves one layer's time on, collects its events and either continues the running blend or looks
// for a new transition.
void Animator::Advance(int layer, float dt) {
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current.state < 0) return;
    // Kept because both the event range and the exit time test need the time from before the step.
    const float before = l.current.time;
    const AnimatorState& current = StateAt(layer, l.current.state);
    l.current.time += dt * current.speed;
    CollectEvents(current, before, l.current.time);
    if (l.next.state >= 0) {
        const AnimatorState& next = StateAt(layer, l.next.state);
        const float nextBefore = l.next.time;
        l.next.time += dt * next.speed;
        CollectEvents(next, nextBefore, l.next.time);
        // The blend itself runs forwards even when a negative speed plays the clips backwards;
        // otherwise it would not end.
        l.transitionElapsed += Mathf::Abs(dt);
        if (l.transitionElapsed >= l.transitionLength) {
            // The incoming state takes over with its own time, so its motion continues without a
            // jump.
            l.current = l.next;
            l.next = {};
            l.transitionElapsed = 0.0f;
            l.transitionLength = 0.0f;
        }
        // No transition is tried during a blend, nor in the update that ends it; the next update
        // is the first to look.
        return;
    }
    TryTransitions(layer, before);
}

// Adds one state's tracks to the bindings with the given weight. Each binding keeps a running
// blend and the sum of its weights until SampleLayer uses them up.
void Animator::AccumulateState(int layer, int state, float seconds, float weight) {
    const AnimatorState& s = StateAt(layer, state);
    // A state without a clip adds nothing, so the other side of a blend keeps its full value.
    if (!s.clip || weight <= 0.0f) return;
    const Clip& clip = *s.clip;
    const float length = clip.length();
    // At 5 s, a looping 2 s clip is sampled at 1 s, while one that does not loop stays on its last
    // moment.
    const float t = clip.loop() ? Mathf::Repeat(seconds, length) : Mathf::Clamp(seconds, 0.0f, length);
    std::vector<TrackSlot>& slots = trackSlots_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    const auto& tracks = clip.tracks();
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        TrackSlot& slot = slots[k];
        Binding& b = bindings_[static_cast<std::size_t>(slot.binding)];
        const Vector3 value = slot.held ? slot.value : tracks[k].Sample(t, slot.cursor);
        if (b.property == TrackProperty::Rotation) {
            // The first rotation is taken whole and later ones are mixed in by their share of the
            // sum: weights 0.7 and then 0.3 give a lerp of 0.3 / 1.0 = 0.3.
            const Quaternion q = slot.held ? slot.rotation : Quaternion::Euler(value);
            // Normalized lerp: blends of nearby poses look the same as slerp at a fraction of the cost.
            b.rotation = b.weight <= 0.0f ? q : Quaternion::Lerp(b.rotation, q, weight / (b.weight + weight));
        } else {
            // Vectors are added up weighted and divided by the weight sum later. A property moved
            // by only one side at weight 0.3 so comes out as its full value, not as 30 % of it.
            b.vector = b.weight <= 0.0f ? value * weight : b.vector + value * weight;
        }
        b.weight += weight;
    }
}

// Blends the layer's one or two states, then lays the result over what the lower layers produced.
// Layers must be sampled in rising order, since each one covers those before it.
void Animator::SampleLayer(int layer) {
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    // A layer with zero weight leaves no trace in the pose, though Advance still runs its time,
    // transitions and events.
    if (l.current.state < 0 || l.weight <= 0.0f) return;
    float blend = 0.0f;
    if (l.next.state >= 0 && l.transitionLength > 0.0f) blend = Mathf::Clamp01(l.transitionElapsed / l.transitionLength);
    AccumulateState(layer, l.current.state, l.current.time, 1.0f - blend);
    if (l.next.state >= 0) AccumulateState(layer, l.next.state, l.next.time, blend);
    for (Binding& b : bindings_) {
        // Zero weight means this layer did not move the property, so the lower layers' result
        // stands.
        if (b.weight <= 0.0f) continue;
        const Transform* t = b.live;
        if (b.property == TrackProperty::Rotation) {
            // The first layer to touch a property blends over what the transform holds now; later
            // layers blend over the result so far.
            if (!b.outTouched) b.outRotation = t != nullptr ? t->localRotation() : Quaternion::identity();
            b.outRotation = l.weight >= 1.0f ? b.rotation : Quaternion::Lerp(b.outRotation, b.rotation, l.weight);
        } else {
            const Vector3 value = b.vector / b.weight;
            if (!b.outTouched) {
                b.outVector = t == nullptr ? Vector3::zero()
                              : b.property == TrackProperty::Position ? t->localPosition()
                                                                      : t->localScale();
            }
            // With 1 from below, 3 from this layer and a layer weight of 0.5, the result is 2.
            b.outVector = l.weight >= 1.0f ? value : b.outVector + (value - b.outVector) * l.weight;
        }
        b.outTouched = true;
        // The sum must be back at zero before the next layer, or the two layers' values would run
        // together.
        b.weight = 0.0f;
    }
}

// A pose the transform already holds is not written again: a write marks the bone and everything
// below it as moved, and the physics then re-places every collider there (a held limb, a bone at rest).
void Animator::ApplyPose() {
    for (Binding& b : bindings_) {
        if (!b.outTouched) continue;
        // Cleared before the target is tested, so a lost target does not leave the flag set for
        // the next update.
        b.outTouched = false;
        Transform* t = b.live;
        if (t == nullptr) continue;
        switch (b.property) {
            case TrackProperty::Position:
                if (!SameBits(t->localPosition(), b.outVector)) t->SetLocalPosition(b.outVector);
                break;
            case TrackProperty::Rotation:
                // The transform keeps its rotation normalised: compared the same way, a held pose matches.
                if (!SameBits(t->localRotation(), b.outRotation.normalized())) t->SetLocalRotation(b.outRotation);
                break;
            case TrackProperty::Scale:
                if (!SameBits(t->localScale(), b.outVector)) t->SetLocalScale(b.outVector);
                break;
        }
    }
}

// Offers each collected event to all components of the animated entity, and every one that has the
// named operation is called. Operations may do anything, destroying this animator included, so a
// reference to it is tested before its members are used again.
void Animator::DispatchEvents() {
    if (pendingEvents_.empty()) return;
    // Swapping hands the events over without copying and keeps the room reserved in both buffers.
    dispatching_.swap(pendingEvents_);
    pendingEvents_.clear();
    Ref<Animator> self(this);
    // Held locally, since an event may destroy the animator; the buffer goes back afterwards.
    std::vector<Ref<Component>> targets;
    targets.swap(eventTargets_);
    for (std::size_t i = 0; i < dispatching_.size(); ++i) {
        if (!self) return;  // an event destroyed the animator
        const ClipEvent& e = *dispatching_[i].event;
        targets.clear();
        // The list is taken afresh for every event, because the operation before may have added or
        // removed components.
        for (const auto& c : entity().components()) targets.emplace_back(c.get());
        OperationArg arg;
        arg.floatValue = e.floatParameter;
        arg.intValue = e.intParameter;
        arg.stringValue = e.stringParameter;
        bool called = false;
        for (const Ref<Component>& r : targets) {
            Component* c = r.Get();
            // A component destroyed by an earlier call for the same event is passed over.
            if (c == nullptr) continue;
            const OperationInfo* op = c->GetType().FindOperation(e.operation);
            if (op == nullptr) continue;
            op->call(*c, arg);
            called = true;
        }
        if (!called && self)
            if (FirstWarning("event", e.operation))
                Log::Warn("Animator on '" + name() + "': no component has the operation '" + e.operation +
                          "' for an animation event");
    }
    // The last event may have destroyed the animator too, and giving the buffers back would then
    // write to freed memory.
    if (!self) return;
    dispatching_.clear();
    eventTargets_.swap(targets);
}

// Runs one full step; a delta that is not finite is dropped whole. A zero delta still samples and
// writes the pose, which makes a state just started with Play visible without moving time.
void Animator::Update(float deltaTime) {
    if (!controller_ || !Mathf::IsFinite(deltaTime)) return;
    if (!bound_) Bind();
    // The plain pointers are fetched anew at each update because a child may have been destroyed
    // since. They are used only up to ApplyPose, before any event operation runs.
    for (Binding& b : bindings_) {
        Entity* e = b.target.Get();
        b.live = e != nullptr ? &e->transform() : nullptr;
    }
    const float dt = deltaTime * (Mathf::IsFinite(speed) ? speed : 0.0f);
    // All layers advance before any is sampled, so a transition that starts in this step is
    // already part of the pose. A trigger used up by a lower layer is gone for the layers above
    // it.
    for (int li = 0; li < layerCount(); ++li) Advance(li, dt);
    for (int li = 0; li < layerCount(); ++li) SampleLayer(li);
    ApplyPose();
    // Events come last, so their operations find the bones in this frame's pose.
    DispatchEvents();
}

// Uses the game's scaled time, so slowed play slows the animation too.
void Animator::OnFrame() { Update(Time::Delta()); }

}  // namespace vl
