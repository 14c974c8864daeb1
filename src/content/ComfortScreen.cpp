/*
 * Builds the comfort settings screen as a hidden panel and returns it for the caller to show. A
 * table of rows drives one loop that makes a caption, a slider and a value text per setting. Each
 * row also stores its slider and text in the panel's ComfortOptions and binds slider changes to an
 * operation on it.
 */
#include "content/ComfortScreen.h"

#include "content/SceneBuilding.h"
#include "flow/ComfortOptions.h"
#include "platform/core/Scene.h"
#include "platform/ui/OperationBinding.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vl::content {

namespace {

const Color kScreenColor{0.07f, 0.09f, 0.14f, 1.0f};
const Color kAccent{1.0f, 0.78f, 0.2f, 1.0f};
const Color kTrackColor{0.3f, 0.33f, 0.4f, 1.0f};
constexpr float kRowHeight = 120.0f;  // canvas units between rows
constexpr float kTopRow = 260.0f;

// Pointers to members let the loop fill a different pair of ComfortOptions fields for each row.
struct Row {
    const char* label;
    Ref<Slider> ComfortOptions::*slider;
    Ref<Text> ComfortOptions::*value;
    const char* op;
};

}  // namespace

Entity& BuildComfortScreen(Scene& scene, Entity& canvas) {
    Entity& screen = AddPanel(scene, canvas, "ComfortScreen", kScreenColor);
    AddLabel(scene, screen, "Comfort", {0.0f, 410.0f}, 80.0f, {900.0f, 100.0f}).Get<Text>()->color = kAccent;
    ComfortOptions& comfort = screen.Add<ComfortOptions>();
    // The last column names an operation as text, so the compiler cannot catch a misspelt one.
    const Row rows[] = {
        {"Camera shake", &ComfortOptions::Shake, &ComfortOptions::ShakeValue, "ShakeChanged"},
        {"Tilt", &ComfortOptions::Tilt, &ComfortOptions::TiltValue, "TiltChanged"},
        {"Field of view kick", &ComfortOptions::FovKick, &ComfortOptions::FovKickValue, "FovKickChanged"},
        {"Head bob", &ComfortOptions::HeadBob, &ComfortOptions::HeadBobValue, "HeadBobChanged"},
        {"Field of view", &ComfortOptions::BaseFov, &ComfortOptions::BaseFovValue, "BaseFovChanged"},
    };
    // Rows step down by 120 from 260, which puts the fifth and last at -220.
    float y = kTopRow;
    for (const Row& row : rows) {
        Text& label = *AddLabel(scene, screen, row.label, {-480.0f, y}, 44.0f, {420.0f, 90.0f}).Get<Text>();
        label.alignment = TextAnchor::MiddleRight;
        Slider& slider = AddSlider(scene, screen, std::string(row.label) + " slider", {160.0f, y}, {530.0f, 36.0f},
                                   kTrackColor, kAccent);
        slider.onValueChanged = OperationBinding::To(comfort, row.op);
        comfort.*row.slider = slider;
        // Left empty here; ComfortOptions gets the reference through which to fill it.
        Text& value = *AddLabel(scene, screen, "", {600.0f, y}, 40.0f, {200.0f, 80.0f}).Get<Text>();
        value.alignment = TextAnchor::MiddleLeft;
        comfort.*row.value = value;
        y -= kRowHeight;
    }
    screen.SetActive(false);
    return screen;
}

}  // namespace vl::content
