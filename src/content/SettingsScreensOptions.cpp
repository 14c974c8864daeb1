/*
 * Builds the sound, display and accessibility screens as panels under the menu canvas. Each
 * builder puts one options component on its panel and links the two both ways: controls call the
 * component's operations by name, and the component receives references to the boxes, sliders and
 * texts that belong to it. Where a row is built from a list, the entry's index is both the
 * argument its button sends and the place of its box in the component's vector, so the order of
 * such a list is part of its meaning. Switching the panel off comes last, after its children and
 * links exist.
 */
#include "content/SettingsScreensOptions.h"

#include "content/Palette.h"
#include "content/SceneBuilding.h"
#include "flow/AccessOptions.h"
#include "flow/DisplayOptions.h"
#include "flow/SoundOptions.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vl::content {

namespace {

const Color kScreenColor{0.07f, 0.09f, 0.14f, 1.0f};
const Color kTrackColor{0.3f, 0.33f, 0.4f, 1.0f};
const Color kHintColor{0.75f, 0.78f, 0.85f, 1.0f};
constexpr float kLabelX = -545.0f;       // right edge of the row labels sits left of this
constexpr float kFirstChoiceX = -150.0f; // the first check button of a row
// Measured from centre to centre: with the default button width of 250 this leaves 30 units
// between neighbours.
constexpr float kChoiceStep = 280.0f;
// At the default button height of 96 this leaves 44 units between one row and the next.
constexpr float kRowStep = 140.0f;

Entity& Screen(Scene& scene, Entity& canvas, const char* name, const char* title) {
    Entity& screen = AddPanel(scene, canvas, name, kScreenColor);
    // Low enough to clear the song title on a wide phone.
    AddLabel(scene, screen, title, {0.0f, 370.0f}, 80.0f, {900.0f, 100.0f}).Get<Text>()->color = palette::Accent();
    return screen;
}

// Right alignment makes labels of different lengths end on one line, beside the row's controls.
void RowLabel(Scene& scene, Entity& screen, const char* text, float y) {
    Text& t = *AddLabel(scene, screen, text, {kLabelX, y}, 44.0f, {460.0f, 90.0f}).Get<Text>();
    t.alignment = TextAnchor::MiddleRight;
}

void Hint(Scene& scene, Entity& screen, const char* text, float y) {
    Text& t = *AddLabel(scene, screen, text, {0.0f, y}, 32.0f, {1500.0f, 60.0f}).Get<Text>();
    t.color = kHintColor;
}

// Columns count from 0, so column 3, the fourth frame cap, lands at -150 + 280 * 3 = 690.
Vector2 Choice(int column, float y) { return {kFirstChoiceX + kChoiceStep * static_cast<float>(column), y}; }

// The operation is named by a string, so the compiler cannot tell whether the target has it:
// renaming an operation means changing the text here too. The argument stays 0 for operations that
// are bound without a choice.
OperationBinding Op(Component& target, const char* op, int argument = 0) {
    OperationBinding b = OperationBinding::To(target, op);
    b.intArgument = argument;
    return b;
}

}  // namespace

// The box starts with the unchecked texture whatever the stored setting is. `box` is written
// before the return, so it must refer to a field or element that already exists, and it is the
// owner's handle for changing the picture later.
Entity& AddCheckButton(Scene& scene, Entity& parent, const std::string& label, Vector2 at, OperationBinding onClick,
                       Ref<RawImage>& box, Vector2 size) {
    Entity& b = AddButton(scene, parent, label, at, {std::move(onClick)}, size);
    if (Text* t = b.GetInChildren<Text>(true)) {
        t->alignment = TextAnchor::MiddleLeft;
        // The check box is centred 50 units in and is 56 wide, so it reaches to 78; an inset of 95
        // starts the text clear of it.
        t->rectTransform()->Stretch(95.0f, 0.0f, 10.0f, 0.0f);
    }
    Entity& e = scene.CreateEntity("Check", &b.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.SetAnchor({0.0f, 0.5f});
    rt.anchoredPosition = {50.0f, 0.0f};
    rt.sizeDelta = {56.0f, 56.0f};
    RawImage& picture = e.Add<RawImage>();
    picture.texture = kUncheckedTexture;
    picture.color = palette::Accent();
    // A press on the box has to reach the button beneath it, or the most obvious spot to press
    // would do nothing.
    picture.raycastTarget = false;
    box = picture;
    return b;
}

Entity& BuildSoundScreen(Scene& scene, Entity& canvas) {
    Entity& screen = Screen(scene, canvas, "SoundScreen", "Sound");
    SoundOptions& sound = screen.Add<SoundOptions>();
    // Pointers to members let one loop fill four different pairs of fields: for the Music row,
    // `sound.*row.slider` is `sound.Music` and `sound.*row.value` is `sound.MusicValue`.
    struct Row {
        const char* label;
        Ref<Slider> SoundOptions::*slider;
        Ref<Text> SoundOptions::*value;
        const char* op;
    };
    const Row rows[] = {
        {"Master", &SoundOptions::Master, &SoundOptions::MasterValue, "MasterChanged"},
        {"Music", &SoundOptions::Music, &SoundOptions::MusicValue, "MusicChanged"},
        {"Effects", &SoundOptions::Effects, &SoundOptions::EffectsValue, "EffectsChanged"},
        {"Interface", &SoundOptions::Interface, &SoundOptions::InterfaceValue, "InterfaceChanged"},
    };
    // The rows land at 230, 110, -10 and -130; the background row below is placed by its own
    // number, so a fifth volume row at -250 would run into it.
    float y = 230.0f;
    for (const Row& row : rows) {
        RowLabel(scene, screen, row.label, y);
        Slider& slider = AddSlider(scene, screen, std::string(row.label) + " volume", {60.0f, y}, {620.0f, 40.0f},
                                   kTrackColor, palette::Accent());
        slider.onValueChanged = OperationBinding::To(sound, row.op);
        sound.*row.slider = slider;
        // The text stays empty here because the builder reads no stored volume; it only hands the
        // label to the component.
        Text& value = *AddLabel(scene, screen, "", {540.0f, y}, 40.0f, {200.0f, 80.0f}).Get<Text>();
        value.alignment = TextAnchor::MiddleLeft;
        sound.*row.value = value;
        y -= 120.0f;
    }
    RowLabel(scene, screen, "In the background", -270.0f);
    // The two buttons are the two sides of one setting: `muteOn` is the box of "Mute" and
    // `muteOff` the box of "Play on".
    AddCheckButton(scene, screen, "Mute", Choice(0, -270.0f), Op(sound, "MuteInBackground"), sound.muteOn);
    AddCheckButton(scene, screen, "Play on", Choice(1, -270.0f), Op(sound, "PlayInBackground"), sound.muteOff);
    screen.SetActive(false);
    return screen;
}

Entity& BuildDisplayScreen(Scene& scene, Entity& canvas) {
    Entity& screen = Screen(scene, canvas, "DisplayScreen", "Display");
    DisplayOptions& display = screen.Add<DisplayOptions>();
    RowLabel(scene, screen, "Frame cap", 220.0f);
    // The position is what the button sends: "No cap" calls ChooseFrameCap with 3. Reordering
    // these texts alone would make the buttons choose other caps than they name.
    const char* caps[] = {"30", "60", "120", "No cap"};
    // The vector gets its full size first, since each element is passed by reference and filled
    // inside AddCheckButton.
    display.capBoxes.resize(std::size(caps));
    for (std::size_t i = 0; i < std::size(caps); ++i)
        AddCheckButton(scene, screen, caps[i], Choice(static_cast<int>(i), 220.0f),
                       Op(display, "ChooseFrameCap", static_cast<int>(i)), display.capBoxes[i]);
    RowLabel(scene, screen, "Vsync", 220.0f - kRowStep);
    AddCheckButton(scene, screen, "On", Choice(0, 220.0f - kRowStep), Op(display, "VsyncOn"), display.vsyncOn);
    AddCheckButton(scene, screen, "Off", Choice(1, 220.0f - kRowStep), Op(display, "VsyncOff"), display.vsyncOff);
    Hint(scene, screen, "The game always runs 60 steps a second; the cap only limits the pictures drawn", -60.0f);
    screen.SetActive(false);
    return screen;
}

Entity& BuildAccessScreen(Scene& scene, Entity& canvas) {
    Entity& screen = Screen(scene, canvas, "AccessScreen", "Accessibility");
    AccessOptions& access = screen.Add<AccessOptions>();
    // Five rows: a tighter step than the other screens keeps the hints above the bottom edge.
    constexpr float kAccessRowStep = 120.0f;
    // `y` moves down row by row through 260, 140, 20, -100 and -220, so a row inserted here pushes
    // down everything after it, the hints included.
    float y = 260.0f;
    RowLabel(scene, screen, "Sound captions", y);
    AddCheckButton(scene, screen, "On", Choice(0, y), Op(access, "CaptionsOn"), access.captionsOn);
    AddCheckButton(scene, screen, "Off", Choice(1, y), Op(access, "CaptionsOff"), access.captionsOff);
    y -= kAccessRowStep;
    RowLabel(scene, screen, "Colours", y);
    const char* schemes[] = {"Standard", "Red-weak", "Green-weak", "Blue-weak"};
    access.schemeBoxes.resize(std::size(schemes));
    // These buttons are wider than the default 250, so the row works out its own positions instead
    // of using Choice. The extra 20 units keep the left edges in line: -130 - 145 and -150 - 125
    // both give -275. The gap between neighbours is 15.
    constexpr float kSchemeWidth = 290.0f;
    for (std::size_t i = 0; i < std::size(schemes); ++i) {
        const Vector2 at{kFirstChoiceX + 20.0f + (kSchemeWidth + 15.0f) * static_cast<float>(i), y};
        Entity& b = AddCheckButton(scene, screen, schemes[i], at, Op(access, "ChooseScheme", static_cast<int>(i)),
                                   access.schemeBoxes[i], {kSchemeWidth, 96.0f});
        if (Text* t = b.GetInChildren<Text>(true)) t->fontSize = 36.0f;
    }
    y -= kAccessRowStep;
    RowLabel(scene, screen, "Crouch", y);
    AddCheckButton(scene, screen, "Hold", Choice(0, y), Op(access, "CrouchHold"), access.crouchHold);
    AddCheckButton(scene, screen, "Toggle", Choice(1, y), Op(access, "CrouchToggle"), access.crouchToggle);
    y -= kAccessRowStep;
    RowLabel(scene, screen, "Scope", y);
    AddCheckButton(scene, screen, "Hold", Choice(0, y), Op(access, "ScopeHold"), access.scopeHold);
    AddCheckButton(scene, screen, "Toggle", Choice(1, y), Op(access, "ScopeToggle"), access.scopeToggle);
    y -= kAccessRowStep;
    RowLabel(scene, screen, "Pause stops the game", y);
    AddCheckButton(scene, screen, "On", Choice(0, y), Op(access, "PauseStopsTheGame"), access.pauseStops);
    AddCheckButton(scene, screen, "Off", Choice(1, y), Op(access, "PauseOnlyShowsTheMenu"), access.pauseShowsMenu);
    // `y` still holds the last row's -220, which puts the two hints at -340 and -395.
    Hint(scene, screen, "In every scheme, things you can use are striped and pickups are dotted", y - 120.0f);
    Hint(scene, screen, "A new scheme colours the next scene you open", y - 175.0f);
    screen.SetActive(false);
    return screen;
}

}  // namespace vl::content
