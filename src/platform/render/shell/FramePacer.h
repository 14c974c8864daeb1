// Holds the game at its target frame rate whatever the display's refresh rate: game rules that
// count frames run the same number of frames per second at 60, 144 or 30 Hz.
#pragma once

namespace vl {

class FramePacer {
public:
    static constexpr int kMaxCatchUp = 4;  // game frames in one call; a longer stall is dropped

    explicit FramePacer(int targetFramesPerSecond = 60) { SetTarget(targetFramesPerSecond); }

    // <= 0 means the default of 60.
    void SetTarget(int framesPerSecond);
    [[nodiscard]] int target() const { return target_; }
    // The game time each frame advances by: exactly 1 / target.
    [[nodiscard]] float FrameTime() const { return 1.0f / static_cast<float>(target_); }

    // Real seconds since the previous call (one display refresh); returns the game frames due now.
    int Advance(double elapsedSeconds);
    // Real seconds until the next game frame is due (0 when one is due now).
    [[nodiscard]] double TimeUntilNextFrame() const;
    void Reset() { accumulator_ = 0.0; }

private:
    int target_ = 60;
    double accumulator_ = 0.0;
};

// Limits how many of the game's frames are drawn: with a cap below the game's rate some frames
// run without a picture of their own. It never holds a game frame back.
class PresentLimiter {
public:
    // Pictures per second at most; 0 draws every game frame.
    void SetCap(int framesPerSecond) { cap_ = framesPerSecond > 0 ? framesPerSecond : 0; }
    [[nodiscard]] int cap() const { return cap_; }
    // Real seconds since the previous call; true when a picture may be drawn now. A true answer
    // counts as drawn.
    bool Advance(double elapsedSeconds, bool frameRan);

private:
    int cap_ = 0;
    double sincePresent_ = 0.0;
    bool presented_ = false;
};

}  // namespace vl
