// Keyframed transform tracks and timed events: the data an Animator plays for one state.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl {

enum class TrackProperty { Position, Rotation, Scale };
// Smooth is a cubic Hermite curve with tangents taken from the neighbouring keys.
enum class Interpolation { Linear, Smooth, Step };

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    Vector3 value;      // position (m), rotation (Euler degrees, z then x then y) or scale
};

// One local property of one transform, addressed by a path relative to the animated entity
// ("" is the entity itself, "Arm/Hand" a grandchild).
struct TransformTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time

    [[nodiscard]] Vector3 Sample(float time) const;
    // Same value; cursor is the caller's memory of the last key segment, so a steadily advancing
    // time finds its keys without a search. Any starting value is valid.
    [[nodiscard]] Vector3 Sample(float time, std::size_t& cursor) const;
};

// Calls the named operation on every component of the animated entity that offers it.
struct ClipEvent {
    float time = 0.0f;  // seconds from the clip's start, in [0, length]
    std::string operation;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

class Clip {
public:
    explicit Clip(std::string name, float length = 1.0f, bool loop = false);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] float length() const { return length_; }  // seconds, > 0
    [[nodiscard]] bool loop() const { return loop_; }
    void SetLength(float seconds);
    void SetLoop(bool loop) { loop_ = loop; }

    // Adds a track; keys are sorted by time. Returns the track for further keys.
    TransformTrack& AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys,
                             Interpolation interpolation = Interpolation::Linear);
    void AddEvent(ClipEvent event);  // kept sorted by time
    void AddEvent(float time, std::string operation);

    [[nodiscard]] const std::vector<TransformTrack>& tracks() const { return tracks_; }
    [[nodiscard]] const std::vector<ClipEvent>& events() const { return events_; }

private:
    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    std::vector<TransformTrack> tracks_;
    std::vector<ClipEvent> events_;
};

using ClipPtr = std::shared_ptr<const Clip>;

}  // namespace vl
