#include "player/movement/ComfortSettings.h"

#include <algorithm>

#include "platform/store/Prefs.h"

namespace vl {

namespace {

int StoredPercent(const char* key) {
    return std::clamp(Prefs::GetInt(key, ComfortSettings::kDefaultPercent), 0, 100);
}

}  // namespace

ComfortSettings ComfortSettings::Load() {
    ComfortSettings s;
    // An absent key reads as its fallback here, so a fresh store shows the full camera feel.
    s.shake = static_cast<float>(StoredPercent(kShakeKey)) / 100.0f;
    s.tilt = static_cast<float>(StoredPercent(kTiltKey)) / 100.0f;
    s.fovKick = static_cast<float>(StoredPercent(kFovKickKey)) / 100.0f;
    s.headBob = static_cast<float>(StoredPercent(kHeadBobKey)) / 100.0f;
    s.baseFov = static_cast<float>(std::clamp(Prefs::GetInt(kBaseFovKey, kDefaultFov), kMinFov, kMaxFov));
    return s;
}

void ComfortSettings::StorePercent(const char* key, int percent) { Prefs::SetInt(key, std::clamp(percent, 0, 100)); }

void ComfortSettings::StoreBaseFov(int degrees) { Prefs::SetInt(kBaseFovKey, std::clamp(degrees, kMinFov, kMaxFov)); }

}  // namespace vl
