// An advertising service without a network: "showing" an advert puts a countdown screen over
// everything for a few seconds of real time, then reports the reward (rewarded adverts) and closes.
#pragma once

#include <string>

#include "platform/ads/AdvertProvider.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vl {

class Text;

// The countdown screen's component; it outlives nothing: when its scene goes, the advert closes.
class LocalAdvertScreen : public Component {
    VL_COMPONENT(LocalAdvertScreen)
public:
    float remaining = 3.0f;  // unscaled seconds left
    Ref<Text> countdownText;
    AdvertKind kind = AdvertKind::Interstitial;
    AdvertCallbacks callbacks;

    void OnFrame() override;
    void OnDestroy() override;

private:
    void Finish(bool completed);
    bool finished_ = false;
};

class LocalAdvertProvider : public AdvertProvider {
public:
    static constexpr float kDefaultDuration = 3.0f;  // unscaled seconds
    static constexpr int kSortOrder = 32000;         // above every game canvas

    explicit LocalAdvertProvider(float durationSeconds = kDefaultDuration) : duration_(durationSeconds) {}

    void Initialize() override { initialized_ = true; }
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void Load(AdvertKind kind) override;
    [[nodiscard]] bool IsLoaded(AdvertKind kind) const override;
    bool Show(AdvertKind kind, AdvertCallbacks callbacks) override;
    [[nodiscard]] bool IsShowing() const override { return static_cast<bool>(screen_); }

private:
    float duration_ = kDefaultDuration;
    bool initialized_ = false;
    bool interstitialLoaded_ = false;
    bool rewardedLoaded_ = false;
    Ref<LocalAdvertScreen> screen_;
};

}  // namespace vl
