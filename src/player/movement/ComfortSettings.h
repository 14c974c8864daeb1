// The player's comfort choices for the drawn camera: how much of the camera shake, the tilt (wall runs
// and roll tumbles), the field-of-view kick with speed and the head bob is shown, and the base field of
// view. Kept in the preferences and written at once; they never change movement or a game field.
#pragma once

namespace vl {

struct ComfortSettings {
    static constexpr const char* kShakeKey = "ComfortShake";      // percent, 0..100, default 100
    static constexpr const char* kTiltKey = "ComfortTilt";        // percent, 0..100, default 100
    static constexpr const char* kFovKickKey = "ComfortFovKick";  // percent, 0..100, default 100
    static constexpr const char* kHeadBobKey = "ComfortHeadBob";  // percent, 0..100, default 100
    static constexpr const char* kBaseFovKey = "BaseFov";         // degrees, 60..110, default 75
    static constexpr int kDefaultPercent = 100;
    static constexpr int kMinFov = 60;
    static constexpr int kMaxFov = 110;
    static constexpr int kDefaultFov = 75;

    float shake = 1.0f;    // 0..1 of the camera shake shown
    float tilt = 1.0f;     // 0..1 of the wall-run tilt and the roll tumble
    float fovKick = 1.0f;  // 0..1 of the speed kick
    float headBob = 1.0f;  // 0..1 of the head bob
    float baseFov = static_cast<float>(kDefaultFov);  // degrees

    // Absent keys give the defaults; stored values outside their range are clamped into it.
    [[nodiscard]] static ComfortSettings Load();
    static void StorePercent(const char* key, int percent);  // clamped to 0..100
    static void StoreBaseFov(int degrees);                    // clamped to 60..110
};

}  // namespace vl
