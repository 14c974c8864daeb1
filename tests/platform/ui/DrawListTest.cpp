/*
 * Checks the flat command list that BuildUiDrawList makes from a scene of canvases and widgets. A
 * test builds elements with the fixture's helpers, sometimes sends fingers through Frame, then
 * calls Build and compares the commands with values worked out by hand. Elements are placed with y
 * up from the bottom of the 800 x 600 window, while commands count rows down from the top, so
 * expected rows are 600 minus the element's y. The text measure and the visibility of the touch
 * controls outlive the fixture's scene, so a test that changes them puts them back.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

namespace vl::test {
namespace {

class DrawList : public UiTest {
protected:
    UiDrawList Build() {
        UiDrawList list;
        BuildUiDrawList(engine.scene(), list);
        return list;
    }
    // Copies the text out of the list into owned strings in command order, so the result stays
    // valid when the argument is a temporary, as in Texts(Build()).
    static std::vector<std::string> Texts(const UiDrawList& l) {
        std::vector<std::string> out;
        for (const UiDrawCommand& c : l.commands)
            if (c.kind == UiDrawKind::Text) out.emplace_back(l.StringOf(c));
        return out;
    }
};

TEST_F(DrawList, CommandsAreInWindowPixelsBackToFrontAcrossCanvases) {
    // The front canvas is made first but has the higher sort order, so creation order alone would
    // give the wrong sequence.
    Canvas& front = MakeCanvas(2, "Front");
    Canvas& back = MakeCanvas(1, "Back");
    Entity& panel = MakeElement(back, "Panel", {100, 100}, {200, 50});
    panel.Add<Image>().color = Color::red();
    Entity& raw = MakeElement(front, "Check", {0, 0}, {10, 10});
    raw.Add<RawImage>().texture = "Checked";
    // One element is inactive and the other has its Image disabled. Either one leaking into the
    // list would raise the count above the two expected below.
    Entity& hidden = MakeElement(back, "Hidden", {0, 0}, {10, 10});
    hidden.Add<Image>();
    hidden.SetActive(false);
    Entity& off = MakeElement(back, "Off", {0, 0}, {10, 10});
    off.Add<Image>().SetEnabled(false);

    const UiDrawList l = Build();
    ASSERT_EQ(l.commands.size(), 2u);
    const UiDrawCommand& rect = l.commands[0];
    EXPECT_EQ(rect.kind, UiDrawKind::Rect);
    EXPECT_EQ(rect.color, Color::red());
    // y flips: the element's top edge at 150 (y up) is row 450 from the top of a 600 px window.
    EXPECT_EQ(rect.min, (Vector2{100, 450}));
    // The far corner is the element's right and bottom edge: x is 100 + 200 = 300, and the bottom
    // at y 100 becomes row 600 - 100 = 500.
    EXPECT_EQ(rect.max, (Vector2{300, 500}));
    EXPECT_EQ(l.commands[1].kind, UiDrawKind::TexturedRect);
    EXPECT_EQ(l.StringOf(l.commands[1]), "Checked");
    EXPECT_EQ(l.screenSize, (Vector2{kW, kH}));
}

TEST_F(DrawList, TextIsAlignedAndWrappedWithTheMeasureInUse) {
    Canvas& c = MakeCanvas();
    Entity& e = MakeElement(c, "Caption", {100, 100}, {50, 100});
    Text& t = e.Add<Text>();
    t.fontSize = 10;  // approximate measure: 5 px per character, 10 px lines
    t.text = "aaaa bbbb cc";
    t.alignment = TextAnchor::MiddleRight;
    const UiDrawList l = Build();
    // The box is 50 px wide. "aaaa bbbb" is 9 characters or 45 px and fits, while adding " cc"
    // makes 12 characters or 60 px, so the break falls before "cc".
    ASSERT_EQ(Texts(l), (std::vector<std::string>{"aaaa bbbb", "cc"}));
    // Two 10 px lines centred on y 150 (row 450): the block spans rows 440..460, right edge at 150.
    EXPECT_EQ(l.commands[0].min, (Vector2{105, 440}));
    // Right alignment works per line: "cc" is 10 px wide and starts at 150 - 10 = 140, while the
    // 45 px line above starts at 105.
    EXPECT_EQ(l.commands[1].min, (Vector2{140, 450}));
    EXPECT_EQ(l.commands[1].fontSize, 10.0f);

    // This measure gives 10 px per character at size 10, so "aaaa bbbb" would need 90 px and each
    // word gets its own line.
    SetTextMeasure([](std::string_view s, float px) { return Vector2{static_cast<float>(s.size()) * px, px * 2.0f}; });
    const UiDrawList wide = Build();
    // The measure is not part of the scene. Left in place, it would change wrapping in tests that
    // run later in the same process.
    SetTextMeasure(nullptr);
    EXPECT_EQ(Texts(wide), (std::vector<std::string>{"aaaa", "bbbb", "cc"}));
}

TEST_F(DrawList, ButtonStateTintsItsPicture) {
    Canvas& c = MakeCanvas();
    Entity& e = MakeElement(c, "Start", {0, 0}, {100, 100});
    Image& image = e.Add<Image>();
    image.color = {1.0f, 1.0f, 1.0f, 0.5f};
    Button& b = e.Add<Button>();
    b.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    Frame({{0, {50, 50}, PointerPhase::Began}});
    // The tint multiplies the image's colour channel by channel, alpha included: 1 x 0.5 for red,
    // green and blue, and 0.5 x 1 for alpha.
    EXPECT_EQ(Build().commands[0].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    Frame({{0, {50, 50}, PointerPhase::Ended}});
    EXPECT_EQ(Build().commands[0].color, image.color);
}

TEST_F(DrawList, FillMethodsDrawPartOfTheImage) {
    Canvas& c = MakeCanvas();
    Entity& e = MakeElement(c, "Bar", {0, 0}, {200, 100});
    Image& bar = e.Add<Image>();
    bar.sprite = "bar";
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.25f;
    UiDrawList l = Build();
    ASSERT_EQ(l.commands.size(), 1u);
    // A quarter of 200 px is 50 px, and the texture range shrinks by the same share, so the
    // picture is cropped and not squeezed.
    EXPECT_EQ(l.commands[0].max.x, 50.0f);
    EXPECT_EQ(l.commands[0].uvMax.x, 0.25f);

    bar.fillMethod = FillMethod::Vertical;
    bar.fillOrigin = FillOrigin::Bottom;
    l = Build();
    EXPECT_EQ(l.commands[0].min.y, 575.0f);  // bottom quarter of rows 500..600
    // Texture v runs downward like the rows, so the bottom quarter starts at 0.75.
    EXPECT_EQ(l.commands[0].uvMin.y, 0.75f);

    // A quarter turn clockwise from the top of a square sweeps its top-right quadrant.
    e.Get<RectTransform>()->sizeDelta = {100, 100};
    bar.fillMethod = FillMethod::Radial360;
    bar.fillOrigin = FillOrigin::Top;
    l = Build();
    ASSERT_EQ(l.commands[0].kind, UiDrawKind::TriangleFan);
    const UiDrawCommand& fan = l.commands[0];
    ASSERT_GE(fan.pointCount, 3u);
    for (std::uint32_t i = 0; i < fan.pointCount; ++i) {
        // Fan points live in one array shared by the list; the command holds just its first index
        // and count. The square covers x 0..100 and rows 500..600, so its centre is (50, 550).
        const Vector2 p = l.points[fan.firstPoint + i];
        EXPECT_GE(p.x, 50.0f - 1e-3f);
        EXPECT_LE(p.y, 550.0f + 1e-3f);
    }
    EXPECT_EQ(l.points[fan.firstPoint + fan.pointCount - 1], (Vector2{100, 550}));
    // An empty fill must give no command at all, not one with zero area.
    bar.fillAmount = 0.0f;
    EXPECT_TRUE(Build().commands.empty());
}

TEST_F(DrawList, TouchControlsDrawOnlyWhileVisible) {
    Canvas& c = MakeCanvas();
    auto& stick = MakeElement(c, "Stick", {0, 0}, {160, 160}).Add<OnScreenJoystick>();
    stick.color = {1, 1, 1, 0.0f};  // fully transparent controls still work but draw nothing
    auto& fire = MakeElement(c, "Fire", {300, 0}, {100, 100}).Add<OnScreenButton>();
    fire.label = "Fire";
    EXPECT_EQ(Texts(Build()), (std::vector<std::string>{"Fire"}));
    std::size_t circles = 0;
    for (const UiDrawCommand& cmd : Build().commands) circles += cmd.kind == UiDrawKind::Circle;
    EXPECT_EQ(circles, 2u);  // the button's disc and ring; the transparent stick draws none
    OnScreenControls::SetVisible(false);
    EXPECT_TRUE(Build().commands.empty());
    // Visibility is static, so it has to be restored for the tests that follow.
    OnScreenControls::SetVisible(true);
}

}  // namespace
}  // namespace vl::test
