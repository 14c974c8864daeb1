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

}  // namespace vl
