#include "platform/render/shell/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Refresh intervals jitter; a frame that is due within this fraction of a frame runs now rather
// than on the next refresh, so a 60 Hz display never alternates between 0 and 2 frames.
constexpr double kEarlyFraction = 0.2;
// A refresh this close to a whole number of frames is taken as exactly that, so a 59.94 Hz display
// shows one game frame per refresh instead of dropping one every 17 seconds.
constexpr double kSnapFraction = 0.005;

}  // namespace

void FramePacer::SetTarget(int framesPerSecond) { target_ = framesPerSecond > 0 ? framesPerSecond : 60; }

int FramePacer::Advance(double elapsedSeconds) {
    if (!(elapsedSeconds > 0.0) || !std::isfinite(elapsedSeconds)) elapsedSeconds = 0.0;
    const double frame = 1.0 / static_cast<double>(target_);
    const double whole = std::round(elapsedSeconds / frame);
    if (whole >= 1.0 && std::fabs(elapsedSeconds - whole * frame) < frame * kSnapFraction) elapsedSeconds = whole * frame;
    accumulator_ += elapsedSeconds;
    int frames = 0;
    while (accumulator_ >= frame * (1.0 - kEarlyFraction) && frames < kMaxCatchUp) {
        accumulator_ -= frame;
        ++frames;
    }
    // Behind by more than the catch-up allows: let the game slow down instead of spiralling.
    if (frames == kMaxCatchUp && accumulator_ > frame) accumulator_ = 0.0;
    accumulator_ = std::max(accumulator_, -frame * kEarlyFraction);
    return frames;
}

bool PresentLimiter::Advance(double elapsedSeconds, bool frameRan) {
    if (elapsedSeconds > 0.0 && std::isfinite(elapsedSeconds)) sincePresent_ += elapsedSeconds;
    if (!frameRan) return false;
    if (cap_ > 0 && presented_) {
        const double interval = 1.0 / static_cast<double>(cap_);
        if (sincePresent_ < interval * (1.0 - kEarlyFraction)) return false;
        // A late refresh's overshoot counts towards the next picture; a stall owes none.
        sincePresent_ = std::min(sincePresent_ - interval, interval * kEarlyFraction);
    } else {
        sincePresent_ = 0.0;
    }
    presented_ = true;
    return true;
}

double FramePacer::TimeUntilNextFrame() const {
    const double frame = 1.0 / static_cast<double>(target_);
    return std::max(0.0, frame * (1.0 - kEarlyFraction) - accumulator_);
}

}  // namespace vl
