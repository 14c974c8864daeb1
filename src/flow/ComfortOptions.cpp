/*
 * Links the comfort sliders to the stored settings. OnStart sets each slider's range and position
 * from the store; after that, each change handler writes its slider's value and calls Show, which
 * loads the settings again and rewrites all the labels. The labels therefore show what the store
 * returns, not where the slider stands.
 */
#include "flow/ComfortOptions.h"

#include <cmath>
#include <string>

#include "player/movement/ComfortSettings.h"

namespace vl {

VL_OPERATIONS(ComfortOptions, ShakeChanged, TiltChanged, FovKickChanged, HeadBobChanged, BaseFovChanged)

namespace {

// Dereferences the slider unchecked, so callers test the reference first.
int Whole(const Ref<Slider>& slider) { return static_cast<int>(std::lround(slider->value)); }

// The range goes in before the value, and the value is set without notifying, so filling the
// screen does not run the change handlers and store again. A missing slider is skipped.
void Prepare(const Ref<Slider>& slider, float min, float max, float value) {
    if (Slider* s = slider.Get()) {
        s->minValue = min;
        s->maxValue = max;
        s->wholeNumbers = true;
        s->SetValueWithoutNotify(value);
    }
}

void Write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

void StorePercent(const Ref<Slider>& slider, const char* key) {
    if (slider) ComfortSettings::StorePercent(key, Whole(slider));
}

}  // namespace

void ComfortOptions::OnStart() {
    const ComfortSettings stored = ComfortSettings::Load();
    // Settings are held as fractions and sliders count whole percent: a stored 0.75 puts the
    // slider at 75. The base field of view below is already in degrees and is not scaled.
    Prepare(Shake, 0.0f, 100.0f, std::round(stored.shake * 100.0f));
    Prepare(Tilt, 0.0f, 100.0f, std::round(stored.tilt * 100.0f));
    Prepare(FovKick, 0.0f, 100.0f, std::round(stored.fovKick * 100.0f));
    Prepare(HeadBob, 0.0f, 100.0f, std::round(stored.headBob * 100.0f));
    Prepare(BaseFov, static_cast<float>(ComfortSettings::kMinFov), static_cast<float>(ComfortSettings::kMaxFov),
            stored.baseFov);
    Show();
}

void ComfortOptions::Show() {
    const ComfortSettings stored = ComfortSettings::Load();
    const auto percent = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + " %"; };
    Write(ShakeValue, percent(stored.shake));
    Write(TiltValue, percent(stored.tilt));
    Write(FovKickValue, percent(stored.fovKick));
    Write(HeadBobValue, percent(stored.headBob));
    Write(BaseFovValue, std::to_string(static_cast<int>(std::lround(stored.baseFov))) + " deg");
}

// Show runs even when the slider is missing and nothing was stored.
void ComfortOptions::StorePercentOf(const Ref<Slider>& slider, const char* key) {
    StorePercent(slider, key);
    Show();
}

void ComfortOptions::ShakeChanged() { StorePercentOf(Shake, ComfortSettings::kShakeKey); }
void ComfortOptions::TiltChanged() { StorePercentOf(Tilt, ComfortSettings::kTiltKey); }
void ComfortOptions::FovKickChanged() { StorePercentOf(FovKick, ComfortSettings::kFovKickKey); }
void ComfortOptions::HeadBobChanged() { StorePercentOf(HeadBob, ComfortSettings::kHeadBobKey); }
void ComfortOptions::BaseFovChanged() {
    if (BaseFov) ComfortSettings::StoreBaseFov(Whole(BaseFov));
    Show();
}

}  // namespace vl
