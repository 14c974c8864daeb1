// Game clock: scaled frame time, unscaled time, the fixed physics step and the time scale.
#pragma once

namespace vl {

class Time {
public:
    // Seconds of game time this frame (the fixed step inside physics steps); 0 while paused.
    [[nodiscard]] static float Delta();
    [[nodiscard]] static float UnscaledDelta();
    [[nodiscard]] static float FixedDelta();
    static void SetFixedDelta(float seconds);  // > 0; 0.02 by default
    [[nodiscard]] static float Scale();
    // Scales game time; 0 pauses frame time and physics. Negative or non-finite values are refused.
    static void SetScale(float scale);
    // Longest frame the game clock advances by; keeps a stall from running dozens of physics steps.
    [[nodiscard]] static float MaximumDelta();
    static void SetMaximumDelta(float seconds);
    [[nodiscard]] static float Now();  // game seconds since start
    [[nodiscard]] static float UnscaledNow();
    [[nodiscard]] static double NowPrecise();
    [[nodiscard]] static double UnscaledNowPrecise();
    [[nodiscard]] static int Frame();  // frames started since start
    [[nodiscard]] static bool InPhysicsStep();
    // Share of a fixed step of game time gathered but not yet simulated, in [0, 1]: where this
    // frame stands between the last physics step and the next, for drawing in between.
    [[nodiscard]] static float StepFraction();

    // Engine side.
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void SetInPhysicsStep(bool inStep);
    static void SetStepFraction(float fraction);
};

}  // namespace vl
