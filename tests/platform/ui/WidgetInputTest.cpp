/*
 * Tests buttons, sliders and input fields by sending them pointer samples and text, then reading
 * what their bindings called on a Recorder. Each fixture builds one widget at a known place on an
 * 800 x 600 pixel canvas, with the Recorder on an entity of its own. Press and release are
 * separate samples: a widget takes hold of a pointer at Began, and what happens at Ended depends
 * on where the pointer is and on the widget's state by then. Typed text goes to the field that has
 * focus, which a tap gives. One test sends the keyboard through Input, whose static state it
 * resets at both ends.
 */
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vl::test {
namespace {

// The button covers x 100..300 and y 100..150, so (150, 120) is on it and (500, 500) is not. One
// click adds one "Clicked" to the recorder.
class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        Entity& target = engine.scene().CreateEntity("Menu");
        recorder = &target.Add<Recorder>();
        Entity& b = MakeElement(*canvas, "Start", {100, 100}, {200, 50});
        b.Add<Image>();
        button = &b.Add<Button>();
        button->onClick.push_back(OperationBinding::To(*recorder, "Clicked"));
    }
    Canvas* canvas = nullptr;
    Recorder* recorder = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ClickOnlyWhenReleasedOverTheSameButton) {
    Tap({150, 120});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Clicked"}));

    recorder->calls.clear();
    // The same press point as the tap above, but the finger lifts elsewhere. The press alone must
    // not call the binding.
    Frame({{0, {150, 120}, PointerPhase::Began}});
    EXPECT_TRUE(button->isPressed());
    Frame({{0, {500, 500}, PointerPhase::Moved}});
    Frame({{0, {500, 500}, PointerPhase::Ended}});
    EXPECT_TRUE(recorder->calls.empty()) << "released elsewhere";
    EXPECT_FALSE(button->isPressed());

    // Sliding onto the button and lifting there is no click either.
    Frame({{0, {500, 500}, PointerPhase::Began}});
    Frame({{0, {150, 120}, PointerPhase::Moved}});
    Frame({{0, {150, 120}, PointerPhase::Ended}});
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonTest, TouchThatBeginsAndEndsInOneFrameClicks) {
    // Both samples of one finger arrive in the same frame and have to be handled in order. Keeping
    // just the last one per finger would lose the click.
    Frame({{3, {150, 120}, PointerPhase::Began}, {3, {150, 120}, PointerPhase::Ended}});
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(ButtonTest, FingerThatVanishesFromTheReportIsCanceledWithoutAClick) {
    Frame({{0, {150, 120}, PointerPhase::Began}});
    // Finger 0 is missing from this report without having sent Ended. The button must let go, or
    // it would stay pressed for good.
    Frame({});
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonTest, BindingsByNameReachTheRightComponentAndArgument) {
    Entity& other = engine.scene().CreateEntity("Loader");
    other.Add<Image>();  // a component without the operation comes first
    Recorder& second = other.Add<Recorder>();
    // Drops the fixture's own binding, so the calls recorded on the second Recorder come from the
    // two added here.
    button->onClick.clear();
    button->onClick.push_back(OperationBinding::To(other, "Recorder", "Level"));
    button->onClick.back().intArgument = 4;
    button->onClick.push_back(OperationBinding::To(other, "", "Clicked"));
    Tap({150, 120});
    // Bindings run in list order, and the stored argument reaches the operation: Level is called
    // with 4. The Image added first has to be passed over in the search for a target.
    EXPECT_EQ(second.calls, (std::vector<std::string>{"Level 4", "Clicked"}));
}

TEST_F(ButtonTest, UnknownOrMissingTargetsLogOneLineEachClickAndTheRestStillRun) {
    Entity& menu = recorder->entity();
    button->onClick.clear();
    button->onClick.push_back(OperationBinding::To(*recorder, "NoSuchOperation"));
    button->onClick.push_back(OperationBinding::To(menu, "Canvas", "Clicked"));  // type absent from the entity
    button->onClick.push_back(OperationBinding::To(menu, "Recorder", "Clicked"));
    // Capturing starts after the bindings are set, so the lines counted are those of the click.
    // Two of the three bindings fail, and the third must still run.
    LogCapture log;
    Tap({150, 120});
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.ContainsSubstring("NoSuchOperation"));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Clicked"}));

    log.Clear();
    // Destroys the Recorder with its entity, so `recorder` must not be used from here on. All
    // three bindings now lack a target, hence three lines.
    engine.scene().DestroyNow(menu);
    Tap({150, 120});
    EXPECT_EQ(log.Lines().size(), 3u) << "one line per failing binding, no crash";
}

TEST_F(ButtonTest, TopmostWidgetWinsBySiblingOrderAndCanvasSortOrder) {
    Entity& menuEntity = recorder->entity();
    // The second button covers x 120..320. At x 150 the two overlap, while x 110 is on the first
    // one alone.
    Entity& overE = MakeElement(*canvas, "Over", {120, 100}, {200, 50});
    Button& over = overE.Add<Button>();
    over.onClick.push_back(OperationBinding::To(menuEntity, "Recorder", "Level"));
    over.onClick.back().intArgument = 2;
    Tap({150, 120});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Level 2"})) << "the later sibling draws on top";

    recorder->calls.clear();
    Tap({110, 120});  // only the first button is here
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Clicked"}));

    // A canvas with a higher sort order covers both, even though it was made later... or earlier.
    recorder->calls.clear();
    Canvas& top = MakeCanvas(5, "Top");
    Entity& coverE = MakeElement(top, "Cover", {0, 0}, {800, 600});
    Button& cover = coverE.Add<Button>();
    cover.onClick.push_back(OperationBinding::To(menuEntity, "Recorder", "Level"));
    cover.onClick.back().intArgument = 9;
    // With sort order 6 against 5 the first canvas is above the cover, so the overlapping button
    // still wins. At 4 the cover takes the tap. The changed order applies to the next tap with no
    // further call.
    canvas->sortOrder = 6;
    Tap({150, 120});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Level 2"}));
    canvas->sortOrder = 4;
    Tap({150, 120});
    // The calls were not cleared between the two taps, so the earlier "Level 2" is still in front.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Level 2", "Level 9"}));
}

TEST_F(ButtonTest, InactiveDisabledAndNonInteractableWidgetsNeverReceive) {
    // Shows first that the button works at this point, so the silence afterwards comes from the
    // switches and not from a missed tap.
    Tap({150, 120});
    ASSERT_EQ(recorder->calls.size(), 1u);
    recorder->calls.clear();

    button->interactable = false;
    Tap({150, 120});
    // Each switch is turned back on before the next is tried, so that every tap is blocked by one
    // cause alone.
    button->interactable = true;
    button->SetEnabled(false);
    Tap({150, 120});
    button->SetEnabled(true);
    button->entity().SetActive(false);
    Tap({150, 120});
    EXPECT_TRUE(recorder->calls.empty());

    // Not interactable while held: the release is no click.
    button->entity().SetActive(true);
    Frame({{0, {150, 120}, PointerPhase::Began}});
    // The press was accepted, so the state has to be checked again at the release.
    button->interactable = false;
    Frame({{0, {150, 120}, PointerPhase::Ended}});
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonTest, PicturesCatchPressesButLabelsAndIconsPassThemToTheirButton) {
    // Label and icon are children of the button and lie on top of it. A press on them passes up to
    // the button, so they need no binding of their own.
    Entity& label = MakeElement(button->entity(), "Label", {0, 0}, {200, 50});
    label.Add<Text>().text = "Start";
    Entity& icon = MakeElement(button->entity(), "Icon", {0, 0}, {50, 50});
    icon.Add<Image>();
    Tap({110, 110});  // on the icon and the label
    EXPECT_EQ(recorder->calls.size(), 1u);

    // A panel image over the button blocks it (a message box over a menu).
    Entity& panel = MakeElement(*canvas, "Panel", {0, 0}, {800, 600});
    panel.Add<Image>();
    // The panel is a later sibling and not a child of the button, so it stops the press, and the
    // count stays at 1.
    Tap({150, 120});
    EXPECT_EQ(recorder->calls.size(), 1u);
    // With raycastTarget off the panel is ignored in the search for a target, and the tap reaches
    // the button below it.
    panel.Get<Image>()->raycastTarget = false;
    Tap({150, 120});
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(ButtonTest, TintFollowsTheButtonState) {
    Image& image = *button->entity().Get<Image>();
    EXPECT_EQ(button->state(), SelectionState::Normal);
    // The last value says that the mouse button is up. The pointer merely rests on the button,
    // which is enough for the highlight.
    Frame({{kMousePointerId, {150, 120}, PointerPhase::Moved, false}});
    EXPECT_EQ(button->state(), SelectionState::Highlighted);
    Frame({{kMousePointerId, {150, 120}, PointerPhase::Began, true}});
    EXPECT_EQ(button->state(), SelectionState::Pressed);
    Frame({{kMousePointerId, {150, 120}, PointerPhase::Ended, true}});
    EXPECT_EQ(recorder->calls.size(), 1u) << "the mouse clicks like a finger";
    Frame({{kMousePointerId, {700, 500}, PointerPhase::Moved, false}});
    EXPECT_EQ(button->state(), SelectionState::Normal);
    button->interactable = false;
    // Read without a frame in between: the colour follows `interactable` at once.
    EXPECT_EQ(button->stateColor(), button->disabledColor);
    // The fixture sets no target graphic, so the button has to find the Image on its own entity.
    EXPECT_EQ(button->targetGraphic.Get(), &image);
}

// The slider covers x 100..300 and keeps its default range of 0 to 1, so a press at x gives (x -
// 100) / 200. The fill is a child whose anchors the slider moves to show the value.
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        recorder = &engine.scene().CreateEntity("Options").Add<Recorder>();
        Entity& e = MakeElement(canvas, "Transparency", {100, 100}, {200, 20});
        slider = &e.Add<Slider>();
        slider->onValueChanged = OperationBinding::To(*recorder, "Value");
        Entity& fill = MakeElement(e, "Fill", {0, 0}, {0, 0});
        slider->fillRect = Ref<RectTransform>(fill.Get<RectTransform>());
    }
    Recorder* recorder = nullptr;
    Slider* slider = nullptr;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndReportIt) {
    // (150 - 100) / 200 = 0.25. The press itself already sets the value, with no drag needed.
    Frame({{0, {150, 110}, PointerPhase::Began}});
    EXPECT_FLOAT_EQ(slider->value, 0.25f);
    Frame({{0, {250, 300}, PointerPhase::Moved}});  // dragging off the slider keeps it
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    // x 900 would give 4, so the value is held at the maximum of 1.
    Frame({{0, {900, 300}, PointerPhase::Moved}});
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    Frame({{0, {900, 300}, PointerPhase::Ended}});
    // Three calls for four frames: lifting the finger leaves the value at 1 and reports nothing.
    // The six decimals come from std::to_string in the Recorder.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Value 0.250000", "Value 0.750000", "Value 1.000000"}));
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
}

TEST_F(SliderTest, WholeNumbersClampAndQuietSets) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    Frame({{0, {163, 110}, PointerPhase::Began}});  // 3.15 rounds to 3
    EXPECT_FLOAT_EQ(slider->value, 3.0f);
    // 64 / 200 x 10 = 3.2 rounds to 3 again. A report is made when the rounded value changes, not
    // for each movement.
    Frame({{0, {164, 110}, PointerPhase::Moved}});  // still 3: no second report
    EXPECT_EQ(recorder->calls.size(), 1u);
    // The quiet set clamps 42 to 10 but makes no report. SetValue below clamps -5 to 0 and does
    // report, which brings the count to 2.
    slider->SetValueWithoutNotify(42.0f);
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
    slider->SetValue(-5.0f);
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
    EXPECT_EQ(recorder->calls.size(), 2u);
}

// The field covers x 100..300 and y 100..140, so a tap at (150, 120) focuses it. Its label is a
// child Text that mirrors the edited string, and the end of an edit calls Typed with the final
// text.
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        recorder = &engine.scene().CreateEntity("Settings").Add<Recorder>();
        Entity& e = MakeElement(*canvas, "xSens", {100, 100}, {200, 40});
        e.Add<Image>();
        field = &e.Add<InputField>();
        Entity& label = MakeElement(e, "Text", {0, 0}, {200, 40});
        field->textComponent = Ref<Text>(label.Add<Text>());
        field->onEndEdit = OperationBinding::To(*recorder, "Typed");
    }
    Canvas* canvas = nullptr;
    Recorder* recorder = nullptr;
    InputField* field = nullptr;
};

TEST_F(InputFieldTest, ClickFocusesTypingEditsAndEnterReportsTheText) {
    // Nothing has focus yet, so the text must be dropped and not kept for the field focused next.
    ui().TypeText("ignored");
    EXPECT_EQ(field->text, "");
    Tap({150, 120});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(ui().IsEditingText());
    ui().TypeText("2.5x");
    ui().Backspace();
    ui().TypeText("é");
    ui().Backspace();  // removes the whole two-byte character
    EXPECT_EQ(field->text, "2.5");
    EXPECT_EQ(field->textComponent->text, "2.5");
    ui().Submit();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Typed 2.5"}));
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEditAndEscapeRestores) {
    // The text is set directly, and typing then adds to its end: "3" becomes "37".
    field->text = "3";
    Tap({150, 120});
    ui().TypeText("7");
    // A press outside the field ends the edit as Submit does, with a report.
    Tap({600, 500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Typed 37"}));

    Tap({150, 120});
    ui().TypeText("9");
    // Goes back to the text as it was when this edit began, "37", and makes no report, so the
    // count stays at 1.
    ui().Cancel();
    EXPECT_EQ(field->text, "37");
    EXPECT_EQ(recorder->calls.size(), 1u);
}

// The keyboard as the window delivers it: typed text and the editing keys reach the focused field
// through the input layer, and the keys that end an edit are not the scene's as well.
TEST_F(InputFieldTest, TypedTextAndEditingKeysFromTheInputLayerReachTheFocusedField) {
    Input::Reset();
    // One frame from the keyboard: text and key are fed, Input takes them in, and the interface
    // then reads them. The key is let go only after both updates, so it counts as pressed in this
    // frame and is up again for the next.
    auto frame = [&](std::string_view typed, int key = KeyCode::kNone) {
        if (!typed.empty()) Input::FeedText(typed);
        if (key != KeyCode::kNone) Input::FeedKey(key, true);
        Input::Update(1.0f / 60.0f);
        ui().Update();
        if (key != KeyCode::kNone) Input::FeedKey(key, false);
    };
    frame("lost");  // nothing focused: typing goes nowhere
    EXPECT_EQ(field->text, "");
    Tap({150, 120});
    frame("4.");
    frame("75", KeyCode::kBackspace);  // typed, then the key: the last character goes
    EXPECT_EQ(field->text, "4.7");
    frame("", KeyCode::kReturn);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(ui().IsEditingText()) << "the Return that ended the edit would also press a button";
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Typed 4.7"}));
    // A frame without keys ends the guard, and the keyboard belongs to the scene again.
    frame("");
    EXPECT_FALSE(ui().IsEditingText());

    Tap({150, 120});
    frame("9");
    frame("", KeyCode::kEscape);
    EXPECT_EQ(field->text, "4.7");
    EXPECT_EQ(recorder->calls.size(), 1u);
    Input::Reset();
}

// One row of the filter table: the text typed in a single call and what must remain of it. A limit
// of 0 means no limit.
struct FilterCase {
    InputContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

// Takes over the ready-made field of InputFieldTest and adds the table row as its parameter.
class InputFilter : public InputFieldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFilter, ContentTypeAndLimitFilterTypedText) {
    field->contentType = GetParam().type;
    field->characterLimit = GetParam().limit;
    Tap({150, 120});
    ui().TypeText(GetParam().typed);
    EXPECT_EQ(field->text, GetParam().expected);
}

// Characters that do not fit are dropped one by one, and the rest is kept. In "-12-3.4a" the
// second minus, the point and the letter go, leaving "-1234". A decimal keeps its first point, so
// "-1.5.2" becomes "-1.52", and a comma is accepted as well. A minus counts only at the start,
// hence "1-" gives "1". The limit counts characters and not bytes: "hél" is three characters but
// four bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(Table, InputFilter,
                         ::testing::Values(FilterCase{InputContentType::Standard, 0, "ab c\n\t", "ab c"},
                                           FilterCase{InputContentType::Standard, 3, "héllo", "hél"},
                                           FilterCase{InputContentType::IntegerNumber, 0, "-12-3.4a", "-1234"},
                                           FilterCase{InputContentType::DecimalNumber, 0, "-1.5.2", "-1.52"},
                                           FilterCase{InputContentType::DecimalNumber, 0, "3,25", "3,25"},
                                           FilterCase{InputContentType::DecimalNumber, 0, "1-", "1"}));

}  // namespace
}  // namespace vl::test
