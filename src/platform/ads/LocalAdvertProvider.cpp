/*
 * Plays the part of an advertising service by building a countdown screen in the current scene.
 * Load merely sets a flag per kind, Show uses that flag up and hands the callbacks to the screen,
 * and the screen reports back when its time is over or its scene goes. Both endings pass through
 * Finish, which lets only the first one report.
 */
#include "platform/ads/LocalAdvertProvider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vl {

VL_FIELDS(LocalAdvertScreen, remaining)

namespace {

// Rounded up, so 2.1 seconds left reads 3 and 0 appears only when the time is over.
std::string CountdownText(float remaining) {
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, remaining)));
    return "Advert\n" + std::to_string(seconds);
}

}  // namespace

void LocalAdvertScreen::OnFrame() {
    if (finished_) return;
    // Real time: a paused or slowed game must not stretch the advert.
    remaining -= Time::UnscaledDelta();
    if (Text* t = countdownText.Get()) t->text = CountdownText(remaining);
    if (remaining > 0.0f) return;
    // Finishing comes before destroying: OnDestroy then finds the advert finished, and the reward
    // is not lost to its Finish(false).
    Finish(true);
    Destroy(entity());
}

void LocalAdvertScreen::OnDestroy() {
    // Torn down early (a scene change): the advert closes without its reward.
    Finish(false);
}

void LocalAdvertScreen::Finish(bool completed) {
    if (finished_) return;
    finished_ = true;
    // The callbacks are moved to a local first, so they stay valid even if the reward callback
    // brings this screen down.
    const AdvertCallbacks cb = std::move(callbacks);
    callbacks = {};
    if (completed && kind == AdvertKind::Rewarded && cb.onReward) cb.onReward();
    if (cb.onClosed) cb.onClosed();
}

void LocalAdvertProvider::Load(AdvertKind kind) {
    (kind == AdvertKind::Rewarded ? rewardedLoaded_ : interstitialLoaded_) = true;
}

bool LocalAdvertProvider::IsLoaded(AdvertKind kind) const {
    return kind == AdvertKind::Rewarded ? rewardedLoaded_ : interstitialLoaded_;
}

bool LocalAdvertProvider::Show(AdvertKind kind, AdvertCallbacks callbacks) {
    // Each refusal returns before the loaded flag is cleared, so an advert that could not be shown
    // stays loaded for the next try.
    if (!IsLoaded(kind)) {
        Log::Info("ADS: no advert loaded to show");
        return false;
    }
    if (IsShowing()) {
        Log::Info("ADS: an advert is already showing");
        return false;
    }
    Scene* scene = Scene::CurrentOrNull();
    if (scene == nullptr) return false;
    (kind == AdvertKind::Rewarded ? rewardedLoaded_ : interstitialLoaded_) = false;

    Entity& root = scene->CreateEntity("LocalAdvert");
    // It counts down over everything, whatever holds the world still beneath it.
    scene->TickWhileWorldPaused(root);
    Canvas& canvas = root.Add<Canvas>();
    canvas.sortOrder = kSortOrder;
    Entity& backdrop = scene->CreateEntity("Backdrop", &root.transform());
    Image& dim = backdrop.Add<Image>();
    dim.color = {0.05f, 0.05f, 0.08f, 0.96f};
    dim.rectTransform()->Stretch();
    Entity& label = scene->CreateEntity("Countdown", &root.transform());
    Text& text = label.Add<Text>();
    text.fontSize = 72.0f;
    text.alignment = TextAnchor::MiddleCenter;
    // The first text is written here, so the label is not blank before the screen's first frame.
    text.text = CountdownText(duration_);
    text.rectTransform()->Stretch();

    LocalAdvertScreen& screen = root.Add<LocalAdvertScreen>();
    screen.remaining = duration_;
    screen.countdownText = Ref<Text>(text);
    screen.kind = kind;
    screen.callbacks = std::move(callbacks);
    // IsShowing rests on this reference, which turns empty when the screen is destroyed.
    screen_ = Ref<LocalAdvertScreen>(screen);
    return true;
}

}  // namespace vl
