/*
 * Keeps one process-wide clock that moves on once per BeginFrame. BeginFrame turns the measured
 * frame length into a capped, scaled delta and adds it to the running totals, which the getters
 * read. A new scale or cap therefore shows in Delta only from the next BeginFrame. While the
 * physics-step flag is set, Delta gives the fixed step instead of the frame's.
 */
#include "platform/core/Time.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace vl {
namespace {

constexpr float kDefaultFixedDelta = 0.02f;
constexpr float kDefaultMaximumDelta = 1.0f / 3.0f;

struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float fixedDelta = kDefaultFixedDelta;
    float scale = 1.0f;
    float maximumDelta = kDefaultMaximumDelta;
    // Doubles, so that small frame steps are not rounded away as the totals grow; the float
    // getters narrow only on reading.
    double now = 0.0;
    double unscaledNow = 0.0;
    int frame = 0;
    bool inPhysicsStep = false;
    float stepFraction = 0.0f;
};

Clock& State() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::Delta() { return State().inPhysicsStep ? State().fixedDelta : State().delta; }
float Time::UnscaledDelta() { return State().unscaledDelta; }
float Time::FixedDelta() { return State().fixedDelta; }
float Time::Scale() { return State().scale; }
float Time::MaximumDelta() { return State().maximumDelta; }
float Time::Now() { return static_cast<float>(State().now); }
float Time::UnscaledNow() { return static_cast<float>(State().unscaledNow); }
double Time::NowPrecise() { return State().now; }
double Time::UnscaledNowPrecise() { return State().unscaledNow; }
int Time::Frame() { return State().frame; }
bool Time::InPhysicsStep() { return State().inPhysicsStep; }
float Time::StepFraction() { return State().stepFraction; }

void Time::SetFixedDelta(float seconds) {
    // The negated comparison also refuses NaN, for which seconds > 0 is false; infinity needs the
    // isfinite test.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warn("Time: fixed step must be a positive number of seconds, got " + std::to_string(seconds));
        return;
    }
    State().fixedDelta = seconds;
}

void Time::SetScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Warn("Time: time scale must be zero or positive, got " + std::to_string(scale));
        return;
    }
    State().scale = scale;
}

void Time::SetMaximumDelta(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) State().maximumDelta = seconds;
}

void Time::Reset() { State() = Clock{}; }

void Time::BeginFrame(float unscaledDelta) {
    Clock& c = State();
    if (!(unscaledDelta >= 0.0f) || !std::isfinite(unscaledDelta)) unscaledDelta = 0.0f;
    c.unscaledDelta = unscaledDelta;
    // The cap comes before the scale: a 0.5 s stall with the default cap of 1/3 s and a scale of 2
    // gives a delta of about 0.667 s, while unscaledNow still gains the full 0.5 s.
    c.delta = std::fmin(unscaledDelta, c.maximumDelta) * c.scale;
    c.now += c.delta;
    c.unscaledNow += unscaledDelta;
    ++c.frame;
}

void Time::SetInPhysicsStep(bool inStep) { State().inPhysicsStep = inStep; }
// fmax returns its other argument when one is NaN, so a NaN fraction becomes 0.
void Time::SetStepFraction(float fraction) { State().stepFraction = std::fmin(std::fmax(fraction, 0.0f), 1.0f); }

}  // namespace vl
