/*
 * Builds the menu's settings, options and level list screens, and the touch controls used during
 * play, out of plain entities and components. Buttons, sliders and fields carry operation bindings
 * that call into Settings, Options, CustomLevel or the list components, so little logic runs here
 * after building. One table of seven controls feeds both the menu's layout preview and the play
 * controls, and its order ties together the table, the Settings references and the select
 * operations. Registration supplies the level entry template that the level list refers to by
 * name, and applies the stored player settings whenever a scene has loaded.
 */
#include "content/SettingsScreens.h"

#include <algorithm>
#include <cstring>

#include "content/ComfortScreen.h"
#include "content/LevelScene.h"
#include "content/Palette.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "content/Sounds.h"
#include "content/SettingsScreensOptions.h"
#include "audio/CaptionDisplay.h"
#include "flow/PlayerSettings.h"
#include "flow/CustomLevel.h"
#include "flow/CustomLevelManager.h"
#include "flow/HudOverlapWarning.h"
#include "flow/LevelListScroller.h"
#include "flow/Options.h"
#include "flow/SceneList.h"
#include "flow/SelectionFrame.h"
#include "flow/UIchange.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OnScreenLookArea.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vl::content {

namespace {

constexpr int kTouchControlsSortOrder = 5;  // under the pause button and menu
// The entry width, the scroll track, the New level button and the Up and Down buttons all take
// their size or place from this, so they follow when it changes.
constexpr float kListWidth = 1100.0f;       // canvas units
const Color kScreenColor{0.07f, 0.09f, 0.14f, 1.0f};
const Color kFieldColor{0.04f, 0.05f, 0.08f, 1.0f};
const Color kPreviewColor{1.0f, 1.0f, 1.0f, 0.35f};
const Color kWarningColor{1.0f, 0.45f, 0.35f, 1.0f};
const Color kTrackColor{0.3f, 0.33f, 0.4f, 1.0f};
const Color kEntryColor{0.13f, 0.17f, 0.26f, 0.95f};

// Factory placement of one control: the corner it hangs from, its offset and its size.
struct ControlSpec {
    // Names the preview entity and the layout target as it stands, and the play entities with
    // "Marker" or "Control" appended.
    const char* name;
    const char* label;
    int keyCode;  // 0 for the movement stick
    // A fraction of the parent: {0, 0} is the bottom left corner and {1, 0} the bottom right. Fire
    // at {-230, 430} from {1, 0} therefore sits 230 in from the right edge and 430 up.
    Vector2 anchor;
    Vector2 position;
    // Side of the square rect, which is also the diameter that the label is fitted to.
    float size;
};

// Layout order; the seven named controls of the layout text.
const ControlSpec kControls[] = {
    {"JoystickMove", "Move", 0, {0.0f, 0.0f}, {280.0f, 260.0f}, 320.0f},
    {"Attack1", "Fire", KeyCode::kG, {1.0f, 0.0f}, {-230.0f, 430.0f}, 160.0f},
    {"Attack2", "Throw", KeyCode::kF, {1.0f, 0.0f}, {-450.0f, 360.0f}, 130.0f},
    {"Jump", "Jump", KeyCode::kSpace, {1.0f, 0.0f}, {-200.0f, 200.0f}, 180.0f},
    {"Slide", "Slide", KeyCode::kC, {1.0f, 0.0f}, {-420.0f, 150.0f}, 150.0f},
    {"ChangeWeapon", "Inventory", KeyCode::kZ, {1.0f, 0.0f}, {-620.0f, 130.0f}, 140.0f},
    {"Slowmo", "Slow", KeyCode::kQ, {1.0f, 0.0f}, {-230.0f, 600.0f}, 110.0f},
};

// The operation is named by a string, so the compiler does not catch a misspelt or renamed one;
// keep these names in step with the target component.
OperationBinding Op(Component& target, const char* op) { return OperationBinding::To(target, op); }

// A label's font size that keeps its text inside a round control of `diameter` (an average glyph is
// about 0.55 of the size wide; the text may span 0.8 of the diameter), never above `largest`.
float FittedLabelSize(const char* label, float diameter, float largest) {
    constexpr float kGlyphWidth = 0.55f;
    constexpr float kSpan = 0.8f;
    // An empty label counts as one character, which keeps the division below from dividing by
    // zero. Bytes are counted, so a label with multi-byte characters comes out smaller than it
    // needs to.
    const float length = static_cast<float>(std::max<std::size_t>(1, std::strlen(label)));
    // "Inventory" at diameter 140 gives 0.8 * 140 / (0.55 * 9), about 22.6, which is under a limit
    // of 30 and is used. "Move" at 320 gives about 116, so the limit wins.
    return std::min(largest, kSpan * diameter / (kGlyphWidth * length));
}

Entity& Screen(Scene& scene, Entity& canvas, const char* name) {
    return AddPanel(scene, canvas, name, kScreenColor);
}

// Returns the text component and not its entity, so callers can set the colour at once or keep the
// reference; the entity is still reachable through it.
Text& Label(Scene& scene, Entity& parent, const std::string& text, Vector2 at, float size, Vector2 box,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Text& t = *AddLabel(scene, parent, text, at, size, box).Get<Text>();
    t.alignment = align;
    return t;
}

// Changes the size after the button is built; a button with no text below it is left as it is.
void SetLabelSize(Entity& button, float size) {
    if (Text* t = button.GetInChildren<Text>(true)) t->fontSize = size;
}

// A screen switch behind the menu's fader. Each direction's switch lives on the screen shown when
// its button is pressed, as the fader's swap runs on it.
void Link(Scene& scene, Entity& forwardButton, Entity& backButton, Entity& from, Entity& to) {
    // Both switches get the same `from` and `to`; only the operation's name sets the direction.
    // The binding is appended, so callers pass buttons with an empty action list, and each owner
    // must already have a Button.
    auto make = [&](Entity& owner, const char* op) {
        owner.Get<Button>()->onClick.push_back(Op(AddScreenSwitch(scene, owner, from, to), op));
    };
    make(forwardButton, "ChangeUI");
    make(backButton, "ChangeUIReverse");
}

// Reuses a rect the entity already has and adds one only if there is none, so it can place both
// new and prepared entities. Width and height are equal because the controls are round.
RectTransform& Rect(Entity& e, const ControlSpec& c) {
    RectTransform& rt = e.Get<RectTransform>() != nullptr ? *e.Get<RectTransform>() : e.Add<RectTransform>();
    rt.SetAnchor(c.anchor);
    rt.anchoredPosition = c.position;
    rt.sizeDelta = {c.size, c.size};
    return rt;
}

// Stores one control twice: in its named reference and at the end of the UI list. Call it once per
// control, in table order and with an index from 0 to 6, so that position k in UI is also row k of
// kControls.
void Assign(Settings& s, std::size_t index, RectTransform& rt) {
    // Must keep the order of kControls: index 3, for example, is Jump in both. Swapping entries in
    // just one of them would make a stored or edited position land on the wrong control.
    Ref<RectTransform>* named[] = {&s.JoystickMove, &s.Attack1, &s.Attack2, &s.Jump,
                                   &s.Slide,        &s.ChangeWeapon, &s.Slowmo};
    *named[index] = rt;
    s.UI.emplace_back(rt);
}

// The layout preview: each control a round button that selects it for editing.
void AddPreview(Scene& scene, Entity& screen, Settings& settings) {
    Entity& area = AddScreen(scene, screen, "Preview");
    // The frame comes first so it draws behind the controls.
    Entity& frame = scene.CreateEntity("Selection", &area.transform());
    frame.Add<RectTransform>();
    Image& frameImage = frame.Add<Image>();
    // Starts invisible, and takes no raycasts so that it cannot swallow presses meant for the
    // controls.
    frameImage.color = Color::clear();
    frameImage.raycastTarget = false;
    frame.Add<SelectionFrame>().settings = settings;
    settings.SelectionUI = frame.Get<RectTransform>();
    // Runs parallel to kControls, one operation per row: row 4, Slide, pairs with PressedSlide. A
    // new control needs an entry here, in the table and in Assign.
    const char* select[] = {"PressedJoystick", "PressedAttack1", "PressedAttack2",     "PressedJump",
                            "PressedSlide",    "PressedChangeWeapon", "PressedSlowmo"};
    for (std::size_t k = 0; k < std::size(kControls); ++k) {
        const ControlSpec& c = kControls[k];
        Entity& e = scene.CreateEntity(c.name, &area.transform());
        RectTransform& rt = Rect(e, c);
        RawImage& picture = e.Add<RawImage>();
        picture.texture = "Circle";
        picture.color = kPreviewColor;
        e.Add<Button>().onClick = {Op(settings, select[k])};
        Entity& label = AddLabel(scene, e, c.label, {}, FittedLabelSize(c.label, c.size, 30.0f), {c.size, c.size});
        // The label fills the control's rect, so it keeps covering the control when editing
        // changes the size.
        label.Get<RectTransform>()->Stretch();
        // In the menu, Settings works on the visible preview rects themselves; in play it is given
        // the bare layout targets instead.
        Assign(settings, k, rt);
    }
}

// Makes one numeric sensitivity field. The caller stores the returned reference in Settings, since
// the field itself does not know which axis it shows.
InputField& AddField(Scene& scene, Entity& parent, Vector2 at, Settings& settings) {
    Entity& e = scene.CreateEntity("Field", &parent.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = {180.0f, 80.0f};
    e.Add<Image>().color = kFieldColor;
    InputField& field = e.Add<InputField>();
    field.contentType = InputContentType::DecimalNumber;
    field.characterLimit = 8;
    Entity& text = AddLabel(scene, e, "", {}, 40.0f, {200.0f, 80.0f});
    // Replaces the fixed box given just above with the field's full size, less a margin of 10 at
    // the left and right.
    text.Get<RectTransform>()->Stretch(10.0f, 0.0f, 10.0f, 0.0f);
    field.textComponent = text.Get<Text>();
    // Both fields call the same operation, and nothing in the binding tells the axes apart.
    field.onEndEdit = Op(settings, "ChangeSens");
    return field;
}

// A button that stands for a key: it is given a key code in place of an onClick binding, so
// whatever listens for that key needs no link to the button.
OnScreenButton& AddKeyButton(Scene& scene, Entity& parent, const char* name, const char* label, int key,
                             Vector2 at, float size) {
    Entity& e = scene.CreateEntity(name, &parent.transform());
    RectTransform& rt = e.Add<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = {size, size};
    OnScreenButton& b = e.Add<OnScreenButton>();
    b.keyCode = key;
    b.label = label;
    b.labelSize = size * 0.4f;
    return b;
}

Entity& BuildSettingsScreen(Scene& scene, Entity& canvas) {
    Entity& screen = Screen(scene, canvas, "SettingsScreen");
    // Added before everything else on the screen, because the preview, sliders, fields and buttons
    // below all bind to it.
    Settings& settings = screen.Add<Settings>();
    // Marks this as the menu's instance; AddPlayControls sets the same flag to false on its own.
    settings.Menu = true;
    AddPreview(scene, screen, settings);
    Label(scene, screen, "Controls", {0.0f, 410.0f}, 80.0f, {900.0f, 100.0f}).color = palette::Accent();
    // Lays out one axis around the slider's centre and fills the two Settings references passed
    // in. With x = -450 the label is centred at -770 and the field at -130, whose right edge is
    // -40; the second row's label box starts at 10, so the rows do not touch.
    const auto lookRow = [&](const char* label, float x, Ref<Slider>& slider, Ref<InputField>& field) {
        Label(scene, screen, label, {x - 320.0f, 320.0f}, 40.0f, {200.0f, 80.0f}, TextAnchor::MiddleRight);
        Slider& s = AddSlider(scene, screen, std::string(label) + " sensitivity", {x, 320.0f}, {380.0f, 40.0f},
                              kFieldColor, palette::Accent());
        s.onValueChanged = Op(settings, "SlideSens");
        slider = s;
        field = AddField(scene, screen, {x + 320.0f, 320.0f}, settings);
    };
    lookRow("Look X", -450.0f, settings.xSensSlider, settings.xSens);
    lookRow("Look Y", 430.0f, settings.ySensSlider, settings.ySens);
    Label(scene, screen, "Tap a control, move it with the stick, resize it with + and -, put it down with Return",
          {0.0f, 240.0f}, 32.0f, {1500.0f, 60.0f});

    // Gives the menu a stick of its own for moving the selected control. Its axes are left at
    // their defaults, unlike the ability stick in AddCombatControls.
    Entity& stick = scene.CreateEntity("MoveStick", &screen.transform());
    RectTransform& sr = stick.Add<RectTransform>();
    sr.anchoredPosition = {-640.0f, 140.0f};
    sr.sizeDelta = {180.0f, 180.0f};
    OnScreenJoystick& joystick = stick.Add<OnScreenJoystick>();
    joystick.radius = 70.0f;
    joystick.thumbRadius = 30.0f;
    // The key codes come from Settings itself, so the buttons and the code that reads the keys
    // cannot drift apart.
    AddKeyButton(scene, screen, "Grow", "+", Settings::kGrowKey, {-400.0f, 140.0f}, 120.0f);
    AddKeyButton(scene, screen, "Shrink", "-", Settings::kShrinkKey, {-250.0f, 140.0f}, 120.0f);
    AddButton(scene, screen, "Save", {40.0f, 140.0f}, {Op(settings, "SaveHUD")}, {240.0f, 96.0f});
    AddButton(scene, screen, "Reset", {310.0f, 140.0f}, {Op(settings, "ResetHud")}, {240.0f, 96.0f});
    Text& overlap = Label(scene, screen, "", {0.0f, 50.0f}, 34.0f, {1300.0f, 60.0f});
    overlap.color = kWarningColor;
    overlap.entity().SetName("OverlapWarning");
    // The text starts hidden, while the component that holds it is put on the screen entity, where
    // it is not switched off along with the text.
    overlap.entity().SetActive(false);
    HudOverlapWarning& warning = screen.Add<HudOverlapWarning>();
    warning.settings = settings;
    warning.warning = overlap;
    return screen;
}

Entity& AddCheckButton(Scene& scene, Entity& parent, const char* label, Vector2 at, Options& options, const char* op,
                       Ref<RawImage>& box) {
    // The `content::` prefix is needed: without it the name would find this overload, which hides
    // the outer one and takes an Options and a name instead of a binding, and the call would not
    // compile.
    return content::AddCheckButton(scene, parent, label, at, Op(options, op), box);
}

// Takes `options` from outside because that component lives on a separate entity that stays active
// while this screen is hidden.
Entity& BuildOptionsScreen(Scene& scene, Entity& canvas, Options& options) {
    Entity& screen = Screen(scene, canvas, "OptionsScreen");
    Label(scene, screen, "Options", {0.0f, 410.0f}, 80.0f, {900.0f, 100.0f}).color = palette::Accent();
    const Vector2 labelBox{420.0f, 90.0f};
    Label(scene, screen, "Resolution", {-480.0f, 300.0f}, 44.0f, labelBox, TextAnchor::MiddleRight);
    // Each choice hands its box image back through an Options reference, so Options can reach all
    // three boxes and show which one is chosen.
    AddCheckButton(scene, screen, "Low", {-120.0f, 300.0f}, options, "CheckLow", options.Low);
    AddCheckButton(scene, screen, "Medium", {160.0f, 300.0f}, options, "CheckMed", options.Med);
    AddCheckButton(scene, screen, "High", {440.0f, 300.0f}, options, "CheckHigh", options.High);
    Label(scene, screen, "Bloom", {-480.0f, 180.0f}, 44.0f, labelBox, TextAnchor::MiddleRight);
    AddCheckButton(scene, screen, "On", {-120.0f, 180.0f}, options, "CheckBloom", options.bloomyes);
    AddCheckButton(scene, screen, "Off", {160.0f, 180.0f}, options, "Uncheckbloom", options.bloomno);

    Label(scene, screen, "Control transparency", {-480.0f, 60.0f}, 44.0f, labelBox, TextAnchor::MiddleRight);
    Slider& s = AddSlider(scene, screen, "TransparencySlider", {160.0f, 60.0f}, {530.0f, 36.0f}, kTrackColor, palette::Accent());
    s.onValueChanged = Op(options, "Valuechange");
    options.TransparencyUISlider = s;

    AddButton(scene, screen, "Start", {0.0f, -190.0f}, {Op(options, "StartGame")});
    const std::pair<const char*, const char*> links[] = {{"Videos", "YoutubeLink"},
                                                         {"Editor tutorial", "YoutubeLinkTutorialEditor"},
                                                         {"Sharing tutorial", "YoutubeLinkTutorialShare"},
                                                         {"Community", "DiscordLink"},
                                                         {"News", "TwitterLink"}};
    for (std::size_t i = 0; i < std::size(links); ++i) {
        // Five buttons 350 apart run from -700 to 700, centred on the screen; at 330 wide they
        // leave gaps of 20.
        Entity& b = AddButton(scene, screen, links[i].first, {-700.0f + 350.0f * static_cast<float>(i), -330.0f},
                              {Op(options, links[i].second)}, {330.0f, 90.0f});
        SetLabelSize(b, 32.0f);
    }
    return screen;
}

// A list entry: the level's name on a button that plays it.
void BuildLevelEntry(Entity& root) {
    Scene& scene = root.scene();
    RectTransform& rt = root.Add<RectTransform>();
    // Hangs from the top centre of the list content, so an entry's offset is measured from the top
    // of the list.
    rt.SetAnchor({0.5f, 1.0f});
    rt.sizeDelta = {kListWidth - 60.0f, 260.0f};
    root.Add<Image>().color = kEntryColor;
    CustomLevel& level = root.Add<CustomLevel>();
    root.Add<Button>().onClick = {Op(level, "SelectLevel")};
    Entity& name = AddLabel(scene, root, "", {0.0f, 0.0f}, 56.0f);
    // The right margin of 470 keeps long names off the buttons: Edit is centred 350 from the right
    // edge and is 180 wide, so it begins at 440 and leaves a gap of 30.
    name.Get<RectTransform>()->Stretch(40.0f, 0.0f, 470.0f, 0.0f);
    name.Get<Text>()->alignment = TextAnchor::MiddleLeft;
    level.levelname = name.Get<Text>();
    Entity& play = AddLabel(scene, root, "Play >", {0.0f, 0.0f}, 44.0f, {220.0f, 90.0f});
    RectTransform& pr = *play.Get<RectTransform>();
    pr.SetAnchor({1.0f, 0.5f});
    pr.anchoredPosition = {-130.0f, 0.0f};
    play.Get<Text>()->color = palette::Accent();
    // A button of its own inside the entry's button, so that editing and playing are separate
    // presses. Play is only a label, since the whole entry plays the level.
    Entity& edit = AddButton(scene, root, "Edit", {0.0f, 0.0f}, {Op(level, "EditLevel")}, {180.0f, 110.0f});
    RectTransform& er = *edit.Get<RectTransform>();
    er.SetAnchor({1.0f, 0.5f});
    er.anchoredPosition = {-350.0f, 0.0f};
}

Entity& BuildLevelBrowser(Scene& scene, Entity& canvas) {
    Entity& screen = Screen(scene, canvas, "CustomLevelsScreen");
    Label(scene, screen, "Custom levels", {0.0f, 410.0f}, 80.0f, {900.0f, 100.0f}).color = palette::Accent();
    Entity& view = scene.CreateEntity("List", &screen.transform());
    RectTransform& vr = view.Add<RectTransform>();
    vr.anchoredPosition = {0.0f, 0.0f};
    vr.sizeDelta = {kListWidth, 620.0f};
    Entity& content = scene.CreateEntity("Content", &view.transform());
    RectTransform& cr = content.Add<RectTransform>();
    // Anchored along the top edge with a top pivot, so a change in height extends the content
    // downwards and its first entry stays put. The zero width below means as wide as the list.
    cr.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    cr.pivot = {0.5f, 1.0f};
    cr.sizeDelta = {0.0f, 300.0f};

    CustomLevelManager& manager = screen.Add<CustomLevelManager>();
    manager.CustomLevel = true;
    // Only the template's name is stored, so it has to be registered, as RegisterSettingsScreens
    // does, before entries can be made from it.
    manager.CustomLevelPrefab = kLevelEntryTemplate;
    manager.customlevelholder = content;
    // The manager and the scroller below share this one content rect, so a change to its size or
    // position by either is seen by both.
    manager.scrollbar = cr;
    manager.PlayScene = kLevelSceneName;
    manager.WithEditorLevels = true;
    manager.EditorScene = scenes::kLevelEditor.name;
    AddButton(scene, screen, "New level", {kListWidth * 0.5f + 20.0f, 410.0f}, {Op(manager, "CreateLevel")},
              {300.0f, 96.0f});

    LevelListScroller& scroller = view.Add<LevelListScroller>();
    scroller.content = cr;
    // Read from the list's rect, as the track and thumb heights are, so the three agree if the
    // list is resized.
    scroller.visibleHeight = vr.sizeDelta.y;
    Entity& track = scene.CreateEntity("ScrollTrack", &screen.transform());
    RectTransform& tr = track.Add<RectTransform>();
    // The list's right edge is at 550, so the track's centre is at 566 and its left edge at 559,
    // just outside the entries.
    tr.anchoredPosition = {kListWidth * 0.5f + 16.0f, 0.0f};
    tr.sizeDelta = {14.0f, vr.sizeDelta.y};
    track.Add<Image>().color = kEntryColor;
    Entity& thumb = scene.CreateEntity("ScrollThumb", &track.transform());
    RectTransform& th = thumb.Add<RectTransform>();
    th.SetAnchor({0.5f, 1.0f});
    // Anchor and pivot are both at the top, so offset zero is the top of the track. The thumb
    // starts at full track height and is then left to the scroller.
    th.pivot = {0.5f, 1.0f};
    th.sizeDelta = {14.0f, vr.sizeDelta.y};
    thumb.Add<Image>().color = palette::Accent();
    scroller.indicator = th;
    AddButton(scene, screen, "Up", {kListWidth * 0.5f + 110.0f, 240.0f}, {Op(scroller, "ScrollUp")}, {140.0f, 120.0f});
    AddButton(scene, screen, "Down", {kListWidth * 0.5f + 110.0f, -160.0f}, {Op(scroller, "ScrollDown")},
              {140.0f, 120.0f});
    return screen;
}

}  // namespace

// Builds every screen first and links it afterwards, since a link needs both screens and both
// buttons. It returns the Settings of the menu's controls screen, not the one used in play.
Settings& AddSettingsScreens(Scene& scene, Entity& canvas, Entity& mainScreen) {
    // Always active, so the start-up maintenance runs on the menu's first tick.
    Entity& optionsObject = scene.CreateEntity("Options", &canvas.transform());
    Options& options = optionsObject.Add<Options>();
    options.Version = kSettingsVersion;
    options.Checked = "Checked";
    options.Unchecked = "Unchecked";
    options.ChannelLink = kChannelUrl;
    options.EditorTutorialLink = kEditorTutorialUrl;
    options.ShareTutorialLink = kShareTutorialUrl;
    options.ChatLink = kChatUrl;
    options.ProfileLink = kProfileUrl;

    Entity& settings = BuildSettingsScreen(scene, canvas);
    Entity& optionsScreen = BuildOptionsScreen(scene, canvas, options);
    Entity& comfort = BuildComfortScreen(scene, canvas);
    // The two buttons are built as arguments, in no fixed order; this has no effect on layout, as
    // each goes onto a different screen. Their action lists are empty until Link fills them.
    Link(scene, AddButton(scene, optionsScreen, "Comfort", {440.0f, 180.0f}, {}, {250.0f, 96.0f}),
         AddButton(scene, comfort, "Back", {-790.0f, 450.0f}, {}, {260.0f, 96.0f}), optionsScreen, comfort);
    // The player's own settings, one screen each, in a row under the graphics options.
    const std::pair<const char*, Entity*> more[] = {{"Sound", &BuildSoundScreen(scene, canvas)},
                                                    {"Display", &BuildDisplayScreen(scene, canvas)},
                                                    {"Accessibility", &BuildAccessScreen(scene, canvas)},
                                                    {"Remap", &BuildRemapScreen(scene, canvas)}};
    for (std::size_t i = 0; i < std::size(more); ++i) {
        // Centres are at -555, -185, 185 and 555, which leaves 30 between buttons 340 wide.
        Entity& open = AddButton(scene, optionsScreen, more[i].first, {-555.0f + 370.0f * static_cast<float>(i), -60.0f},
                                 {}, {340.0f, 96.0f});
        Link(scene, open, AddButton(scene, *more[i].second, "Back", {-790.0f, 420.0f}, {}, {260.0f, 96.0f}),
             optionsScreen, *more[i].second);
    }
    Entity& browser = BuildLevelBrowser(scene, canvas);
    const std::pair<const char*, Entity*> entries[] = {
        {"Settings", &settings}, {"Options", &optionsScreen}, {"Custom levels", &browser}};
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        // These open from the main screen, with centres at -380, 0 and 380; the Back button made
        // next goes on the opened screen.
        Entity& open = AddButton(scene, mainScreen, entries[i].first, {-380.0f + 380.0f * static_cast<float>(i), -300.0f},
                                 {}, {340.0f, 96.0f});
        Entity& back = AddButton(scene, *entries[i].second, "Back", {-790.0f, 450.0f}, {}, {260.0f, 96.0f});
        Link(scene, open, back, mainScreen, *entries[i].second);
    }
    // Hidden only after all links are made. The Options component is on its own entity, so hiding
    // its screen does not stop it.
    settings.SetActive(false);
    optionsScreen.SetActive(false);
    // Back from a level that could not be played: the list it was chosen from shows why.
    const bool returning = CustomLevelManager::HasPendingMessage();
    browser.SetActive(returning);
    // Keeps the main screen from showing together with the level list; without a pending message
    // its state is left untouched.
    if (returning) mainScreen.SetActive(false);
    return *settings.Get<Settings>();
}

namespace {

// The fighting controls beyond the seven of the stored layout, at their factory places: the ability
// stick (holding it holds E, so a tap uses the chosen ability and a hold opens the wheel it steers;
// letting go chooses), and the melee, bash and disarm buttons.
void AddCombatControls(Scene& scene, Entity& controls) {
    // The return type is spelled out because a lambda would otherwise deduce a plain Entity and
    // try to return a copy. Everything placed here hangs from the bottom right corner.
    const auto place = [&](const char* name, Vector2 position, float size) -> Entity& {
        Entity& e = scene.CreateEntity(name, &controls.transform());
        RectTransform& rt = e.Add<RectTransform>();
        rt.SetAnchor({1.0f, 0.0f});
        rt.anchoredPosition = position;
        rt.sizeDelta = {size, size};
        return e;
    };
    constexpr float kStickSize = 190.0f;
    OnScreenJoystick& wheel = place("AbilityStickControl", {-470.0f, 640.0f}, kStickSize).Add<OnScreenJoystick>();
    // Separate axes keep this stick from steering whatever the movement stick drives.
    wheel.horizontalAxis = "Horizontal1";
    wheel.verticalAxis = "Vertical1";
    wheel.keyCode = KeyCode::kE;
    // Travel and thumb add up to 0.49 of the size, 93.1 of 190, which is just within the half
    // width of 95.
    wheel.radius = kStickSize * 0.35f;
    wheel.thumbRadius = kStickSize * 0.14f;
    wheel.label = "Ability";
    wheel.labelSize = kStickSize * 0.14f;
    const struct {
        const char* name;
        const char* label;
        int key;
        Vector2 position;
    } buttons[] = {{"MeleeControl", "Hit", KeyCode::kMouse1, {-650.0f, 480.0f}},
                   {"BashControl", "Bash", KeyCode::kV, {-410.0f, 830.0f}},
                   {"DisarmControl", "Disarm", KeyCode::kX, {-240.0f, 770.0f}}};
    constexpr float kButtonSize = 120.0f;
    for (const auto& b : buttons) {
        OnScreenButton& button = place(b.name, b.position, kButtonSize).Add<OnScreenButton>();
        button.keyCode = b.key;
        button.label = b.label;
        // Gives 26.4. The longest label, "Disarm", is then about 87 wide by the estimate in
        // FittedLabelSize, under the 96 allowed, so no fitting is needed.
        button.labelSize = kButtonSize * 0.22f;
    }
}

}  // namespace

// Makes three rects per table row, all at the factory place: a bare target that Settings holds, a
// marker, and the control that takes the touches. The control knows its marker, and the marker is
// tied to the target by name.
Settings& AddPlayControls(Scene& scene) {
    Entity& canvas = AddCanvas(scene, "TouchControls", kTouchControlsSortOrder);
    Settings& settings = canvas.Add<Settings>();
    settings.Menu = false;
    // Dragging anywhere else turns the view; created first so the controls above it catch first.
    Entity& look = AddScreen(scene, canvas, "LookArea");
    look.Add<OnScreenLookArea>();

    Entity& layout = AddScreen(scene, canvas, "Layout");
    Entity& controls = AddScreen(scene, canvas, "Controls");
    // Gives Settings the parent of all the touch controls, including the combat controls added
    // later, which have no marker and no place in the layout table.
    settings.ControlsRoot = controls;
    for (std::size_t k = 0; k < std::size(kControls); ++k) {
        const ControlSpec& c = kControls[k];
        Entity& target = scene.CreateEntity(c.name, &layout.transform());
        // The targets draw nothing and take no input; they only hold the position and size for
        // each control.
        Assign(settings, k, Rect(target, c));
        // The marker's name carries the control's, which is how the layout finds it.
        Entity& markerObject = scene.CreateEntity(std::string(c.name) + "Marker", &controls.transform());
        Rect(markerObject, c);
        InitialPositionMarker& marker = markerObject.Add<InitialPositionMarker>();
        Entity& e = scene.CreateEntity(std::string(c.name) + "Control", &controls.transform());
        Rect(e, c);
        OnScreenControl* control = nullptr;
        // Key code 0 marks the movement stick, the one row that becomes a joystick; the other rows
        // become key buttons.
        if (c.keyCode == 0) {
            OnScreenJoystick& stick = e.Add<OnScreenJoystick>();
            stick.radius = c.size * 0.35f;
            stick.thumbRadius = c.size * 0.14f;
            control = &stick;
        } else {
            OnScreenButton& button = e.Add<OnScreenButton>();
            button.keyCode = c.keyCode;
            button.label = c.label;
            // The label starts from 0.22 of the size and shrinks only if it is too long: "Jump" at
            // 180 keeps 39.6, while "Inventory" at 140 drops from 30.8 to about 22.6.
            button.labelSize = FittedLabelSize(c.label, c.size, c.size * 0.22f);
            control = &button;
        }
        // Set through the common base type, so sticks and buttons are tied to their markers in the
        // same way.
        control->marker = marker;
    }
    AddCombatControls(scene, controls);
    // Captions sit under the song title, clear of the controls.
    Entity& captions = AddLabel(scene, canvas, "", {0.0f, 0.0f}, 38.0f, {1400.0f, 180.0f});
    RectTransform& cr = *captions.Get<RectTransform>();
    cr.SetAnchor({0.5f, 1.0f});
    cr.pivot = {0.5f, 1.0f};
    // With the pivot at the top, the box covers 110 to 290 units below the upper edge at any
    // canvas height.
    cr.anchoredPosition = {0.0f, -110.0f};
    Text& captionText = *captions.Get<Text>();
    captions.Add<CaptionDisplay>().lines = captionText;
    return settings;
}

// Call this once at start-up, before a scene loads or the level list needs its entries; a hook
// added later misses the scenes already loaded.
void RegisterSettingsScreens(Engine& engine) {
    Templates::Register(kLevelEntryTemplate, BuildLevelEntry);
    // Every scene starts with the player's stored choices in force (bindings, volumes, cap).
    engine.AddPhaseHook(EnginePhase::SceneLoaded, [] { PlayerSettings::ApplyAll(); });
    // Set on the Button class and not on one instance, so it is not limited to the buttons built
    // here.
    Button::SetClickFeedback(PlayInterfaceClick);
}

}  // namespace vl::content
