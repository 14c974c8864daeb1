/*
 * Turns the laid-out interface of a scene into a flat list of draw commands in window pixels.
 * BuildUiDrawList runs the layout, collects the elements in draw order, tints the graphics of the
 * selectables, and then lets Builder append commands for the drawable components. Layout works
 * with y up and the commands with y down, so Builder converts positions as it writes them.
 * Commands refer to shared string and point buffers by offset and count. Text is measured through
 * a replaceable function, with a rough estimate when none is set.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OnScreenLookArea.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

namespace vl {

namespace {

// Created on first use, so it can be set from other static initialisers whatever their order.
TextMeasureFunction& Measure() {
    static TextMeasureFunction measure;
    return measure;
}

size_t CharacterCount(std::string_view s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as "é" counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

Color Scaled(Color c, float alphaScale) { return {c.r, c.g, c.b, c.a * alphaScale}; }

constexpr float kCaretBlinkPeriod = 1.06f;  // seconds for one on-off cycle of the text caret
constexpr float kCaretWidth = 2.0f;         // pixels
constexpr int kRadialStepDegrees = 10;

// Appends to the list it is given and drops shapes that would be invisible. It keeps a reference
// to the list, which must outlive it.
class Builder {
public:
    Builder(UiDrawList& out, Vector2 screen) : out_(out), screen_(screen) {}

    // Screen space (y up) to window space (y down).
    [[nodiscard]] Vector2 ToWindow(Vector2 p) const { return {p.x, screen_.y - p.y}; }
    // Flipping y makes the top edge the minimum: on a screen 100 high, a rectangle from y 10 to 30
    // becomes 70 to 90.
    void WindowRect(const Rect& r, Vector2& min, Vector2& max) const {
        min = {r.x, screen_.y - r.yMax()};
        max = {r.xMax(), screen_.y - r.y};
    }

    UiDrawCommand& Add(UiDrawKind kind, Color color) {
        UiDrawCommand& c = out_.commands.emplace_back();
        c.kind = kind;
        c.color = color;
        // Clipping starts as the whole screen; DrawText narrows it for wrapped text.
        c.clipMin = {0.0f, 0.0f};
        c.clipMax = screen_;
        return c;
    }
    void SetString(UiDrawCommand& c, std::string_view s) {
        // The offset must be taken before the append. No terminator is stored, so a reader has to
        // use the length.
        c.stringOffset = static_cast<std::uint32_t>(out_.strings.size());
        c.stringLength = static_cast<std::uint32_t>(s.size());
        out_.strings.append(s);
    }

    void DrawRect(const Rect& r, Color color) {
        if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
        UiDrawCommand& c = Add(UiDrawKind::Rect, color);
        WindowRect(r, c.min, c.max);
    }
    void DrawTextured(const Rect& r, Color color, std::string_view texture, Vector2 uvMin, Vector2 uvMax) {
        if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
        // Without a texture the colour alone fills the rectangle, and the texture coordinates are
        // ignored.
        if (texture.empty()) return DrawRect(r, color);
        UiDrawCommand& c = Add(UiDrawKind::TexturedRect, color);
        WindowRect(r, c.min, c.max);
        c.uvMin = uvMin;
        c.uvMax = uvMax;
        SetString(c, texture);
    }
    void DrawCircle(Vector2 center, float radius, Color color, float thickness = 0.0f) {
        if (color.a <= 0.0f || radius <= 0.0f) return;
        UiDrawCommand& c = Add(UiDrawKind::Circle, color);
        c.min = ToWindow(center);
        c.max = c.min;
        c.radius = radius;
        c.thickness = thickness;
    }

    void DrawImage(const Image& image, const Rect& r) {
        const Color color = image.drawColor();
        const float amount = Mathf::Clamp01(image.fillAmount);
        // A full image of any fill method is an ordinary rectangle, so the cases below only see
        // amounts between 0 and 1.
        if (image.fillMethod == FillMethod::None || amount >= 1.0f)
            return DrawTextured(r, color, image.sprite, {0.0f, 0.0f}, {1.0f, 1.0f});
        if (amount <= 0.0f) return;
        Rect part = r;
        Vector2 uvMin{0.0f, 0.0f};
        Vector2 uvMax{1.0f, 1.0f};
        switch (image.fillMethod) {
            case FillMethod::Horizontal:
                // The texture is cropped along with the rectangle, so the picture is uncovered and
                // not squeezed. A quarter fill from the right of a 200 wide image starts at x +
                // 150 and samples u from 0.75 to 1.
                part.width = r.width * amount;
                if (image.fillOrigin == FillOrigin::Right) {
                    part.x = r.xMax() - part.width;
                    uvMin.x = 1.0f - amount;
                } else {
                    uvMax.x = amount;
                }
                return DrawTextured(part, color, image.sprite, uvMin, uvMax);
            case FillMethod::Vertical:
                part.height = r.height * amount;
                // Texture rows run top to bottom.
                if (image.fillOrigin == FillOrigin::Top) {
                    part.y = r.yMax() - part.height;
                    uvMax.y = amount;
                } else {
                    // The bottom of the picture has the highest v, so a quarter fill from the
                    // bottom samples 0.75 to 1.
                    uvMin.y = 1.0f - amount;
                }
                return DrawTextured(part, color, image.sprite, uvMin, uvMax);
            case FillMethod::Radial360: return DrawRadial(r, color, amount, image.fillOrigin, image.fillClockwise);
            case FillMethod::None: break;
        }
    }

    // Builds a triangle fan: the centre first, then points along the rectangle's edge from the
    // origin side through the swept angle.
    void DrawRadial(const Rect& r, Color color, float amount, FillOrigin origin, bool clockwise) {
        if (color.a <= 0.0f) return;
        float start = 0.0f;  // degrees, y up, counter-clockwise positive
        switch (origin) {
            case FillOrigin::Bottom: start = -90.0f; break;
            case FillOrigin::Right: start = 0.0f; break;
            case FillOrigin::Top: start = 90.0f; break;
            case FillOrigin::Left: start = 180.0f; break;
        }
        const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
        const Vector2 c = r.center();
        const float hw = r.width * 0.5f;
        const float hh = r.height * 0.5f;
        // Finds where a ray from the centre leaves the rectangle: the nearer of its hits on a
        // vertical and a horizontal side. A ray parallel to a side never hits it, hence infinity.
        // With half sizes 50 and 20, 0 degrees gives tx 50 and ty infinite, so the point lies 50
        // to the right.
        auto boundary = [&](float degrees) {
            const float a = degrees * Mathf::Deg2Rad;
            const float dx = std::cos(a);
            const float dy = std::sin(a);
            const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : Mathf::Infinity;
            const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : Mathf::Infinity;
            const float t = std::min(tx, ty);
            return ToWindow({c.x + dx * t, c.y + dy * t});
        };
        UiDrawCommand& cmd = Add(UiDrawKind::TriangleFan, color);
        cmd.firstPoint = static_cast<std::uint32_t>(out_.points.size());
        out_.points.push_back(ToWindow(c));
        // Steps of at most 10 degrees plus the corners keep the fill on the rectangle's edge.
        const float step = static_cast<float>(kRadialStepDegrees) * (sweep < 0.0f ? -1.0f : 1.0f);
        // The corners of a rectangle that is not square are not at 45 degrees, so their angles
        // come from its half sizes.
        const float cornerAngles[4] = {std::atan2(hh, hw) * Mathf::Rad2Deg, 180.0f - std::atan2(hh, hw) * Mathf::Rad2Deg,
                                       180.0f + std::atan2(hh, hw) * Mathf::Rad2Deg,
                                       360.0f - std::atan2(hh, hw) * Mathf::Rad2Deg};
        float travelled = 0.0f;
        const float total = std::fabs(sweep);
        // Adds the point first and tests afterwards, so both the start and the exact end of the
        // sweep are included. The end test is reached because next is capped at total.
        while (true) {
            out_.points.push_back(boundary(start + travelled * (sweep < 0.0f ? -1.0f : 1.0f)));
            if (travelled >= total) break;
            float next = std::min(total, travelled + std::fabs(step));
            for (float corner : cornerAngles) {
                // Angle travelled from the start to reach this corner in the sweep's direction.
                float d = sweep < 0.0f ? start - corner : corner - start;
                // Wraps the difference into one turn, so corners behind the start count as lying
                // further along the sweep.
                d = Mathf::Repeat(d, 360.0f);
                // Stops early at a corner inside the step. From the top of a square going
                // clockwise, the corner at 45 degrees turns the step from 40 to 50 into 40 to 45,
                // and the next one ends at 55. Without it the fan would cut the corner off. The
                // small tolerance keeps a corner just reached from being taken again.
                if (d > travelled + 1e-3f && d < next) next = d;
            }
            travelled = next;
        }
        // The count includes the centre point.
        cmd.pointCount = static_cast<std::uint32_t>(out_.points.size()) - cmd.firstPoint;
        // Both hold the first edge point here, not the bounds of the shape.
        cmd.min = boundary(start);
        cmd.max = cmd.min;
    }

    void DrawText(const Text& text, const Rect& r, float scale, const InputField* caretOf) {
        const Color color = text.drawColor();
        const float px = text.fontSize * scale;
        if (px <= 0.0f) return;
        // The caret shows during the first half of its cycle, and only when this text belongs to
        // the focused field.
        const bool showCaret = caretOf != nullptr && std::fmod(Time::UnscaledNow(), kCaretBlinkPeriod) < kCaretBlinkPeriod * 0.5f;
        if ((color.a <= 0.0f || text.text.empty()) && !showCaret) return;
        // One sample string sets the height for the whole block, so lines stay evenly spaced
        // whatever letters they hold. Negative spacing counts as zero.
        const float lineHeight = MeasureText("Ag", px).y * std::max(0.0f, text.lineSpacing);
        lines_.clear();
        // The rectangle's width is in screen pixels, so the scaled font size has to be used for
        // measuring.
        BreakLines(text.text, text.wrap ? r.width : Mathf::Infinity, px);
        // Guarantees one line, so an empty field still has a place for its caret.
        if (lines_.empty()) lines_.emplace_back();
        const float blockHeight = lineHeight * static_cast<float>(lines_.size());
        // Relies on the order of TextAnchor, three columns by three rows: LowerCenter is 7, giving
        // column 1 and row 2. Reordering the enum would break this.
        const int column = static_cast<int>(text.alignment) % 3;
        const int row = static_cast<int>(text.alignment) / 3;
        float top = r.yMax();  // screen space, y up
        // Three lines of 20 centred in a rectangle from 0 to 100 start at 50 + 30 = 80 and run
        // down from there.
        if (row == 1) top = r.center().y + blockHeight * 0.5f;
        if (row == 2) top = r.y + blockHeight;
        const UiTextAlign align = column == 0 ? UiTextAlign::Left : (column == 1 ? UiTextAlign::Center : UiTextAlign::Right);
        float lastEnd = r.x;
        float lastTop = top;
        for (std::string_view line : lines_) {
            const float width = MeasureText(line, px).x;
            float x = r.x;
            if (column == 1) x = r.center().x - width * 0.5f;
            if (column == 2) x = r.xMax() - width;
            if (!line.empty() && color.a > 0.0f) {
                UiDrawCommand& c = Add(UiDrawKind::Text, color);
                c.min = ToWindow({x, top});
                c.max = ToWindow({x + width, top - lineHeight});
                c.fontSize = px;
                c.align = align;
                if (text.wrap) {
                    // A single word wider than the rectangle cannot be broken, so it is cut at the
                    // sides. Only x is clipped; lines may still run out above or below.
                    c.clipMin.x = std::max(0.0f, r.x);
                    c.clipMax.x = std::min(screen_.x, r.xMax());
                }
                SetString(c, line);
            }
            // Recorded for empty lines too, so after a trailing line break the caret stands on the
            // new line.
            lastEnd = x + width;
            lastTop = top;
            top -= lineHeight;
        }
        if (showCaret) {
            // A minimum opacity keeps the caret visible when the text itself is faint or fully
            // transparent.
            const Color caretColor{color.r, color.g, color.b, std::max(color.a, 0.8f)};
            DrawRect({lastEnd + 1.0f, lastTop - lineHeight, kCaretWidth, lineHeight}, caretColor);
        }
    }

    void DrawJoystick(const OnScreenJoystick& stick) {
        const float r = stick.screenRadius();
        // Recovers pixels per canvas unit from the two radii: 150 pixels for a radius of 100 gives
        // 1.5, and so a ring 4.5 pixels thick. The lower bound avoids dividing by zero.
        const float scale = r / std::max(1e-6f, stick.radius);
        const Vector2 base = stick.baseCenter();
        DrawCircle(base, r, Scaled(stick.color, 0.5f));
        DrawCircle(base, r, stick.color, std::max(1.0f, 3.0f * scale));
        DrawCircle(stick.thumbPosition(), stick.thumbRadius * scale, stick.isHeld() ? stick.pressedColor : stick.color);
        // Under the ring, where the thumb never covers it.
        const float px = stick.labelSize * scale;
        DrawControlLabel(stick.label, px, {base.x, base.y - r - px * 0.7f}, stick.color);
    }

    void DrawButton(const OnScreenButton& button, const Rect& r, float scale) {
        const Color color = button.isHeld() ? button.pressedColor : button.color;
        // The shorter side decides, so the disc stays inside a rectangle that is not square.
        const float radius = std::min(r.width, r.height) * 0.5f;
        // A see-through disc inside a solid ring, like the stick, so the label and the world stay readable.
        DrawCircle(r.center(), radius, Scaled(color, 0.35f));
        DrawCircle(r.center(), radius, color, std::max(1.0f, 3.0f * scale));
        if (!button.icon.empty()) {
            // Half the icon's side: a radius of 50 gives a 60 pixel square, whose corners lie
            // about 42 from the centre and so within the ring.
            const float inset = radius * 0.6f;
            const Vector2 c = r.center();
            // The icon keeps its own colours and takes only the opacity of the button.
            DrawTextured({c.x - inset, c.y - inset, inset * 2.0f, inset * 2.0f}, {1.0f, 1.0f, 1.0f, color.a}, button.icon,
                         {0.0f, 0.0f}, {1.0f, 1.0f});
        }
        DrawControlLabel(button.label, button.labelSize * scale, r.center(), color);
    }

    void DrawControlLabel(const std::string& label, float px, Vector2 c, const Color& color) {
        if (label.empty() || color.a <= 0.0f) return;
        const Vector2 size = MeasureText(label, px);
        // Labels are white and a little more opaque than their control, capped at 1: 0.6 becomes
        // 0.75.
        UiDrawCommand& cmd = Add(UiDrawKind::Text, {1.0f, 1.0f, 1.0f, Mathf::Min(1.0f, color.a * 1.25f)});
        cmd.min = ToWindow({c.x - size.x * 0.5f, c.y + size.y * 0.5f});
        cmd.max = ToWindow({c.x + size.x * 0.5f, c.y - size.y * 0.5f});
        cmd.fontSize = px;
        cmd.align = UiTextAlign::Center;
        SetString(cmd, label);
    }

private:
    // Greedy word wrap; explicit line breaks always break.
    void BreakLines(std::string_view text, float maxWidth, float px) {
        size_t lineStart = 0;
        // The comparison includes the end of the text, so "a" followed by a line break gives two
        // lines, the second one empty.
        while (lineStart <= text.size()) {
            const size_t newline = text.find('\n', lineStart);
            const std::string_view para = text.substr(lineStart, newline == std::string_view::npos ? std::string_view::npos : newline - lineStart);
            WrapParagraph(para, maxWidth, px);
            if (newline == std::string_view::npos) break;
            lineStart = newline + 1;
        }
    }

    void WrapParagraph(std::string_view para, float maxWidth, float px) {
        // Infinite width means wrapping is off; the test comes first and saves a measurement.
        if (!std::isfinite(maxWidth) || MeasureText(para, px).x <= maxWidth) {
            lines_.push_back(para);
            return;
        }
        // Extends the line word by word and remembers the last end that fitted. With room for five
        // equal characters, "aa bb cc" becomes "aa bb" and "cc".
        size_t start = 0;
        while (start < para.size()) {
            size_t end = start;
            size_t lastFit = std::string_view::npos;
            while (end <= para.size()) {
                const size_t space = para.find(' ', end);
                const size_t wordEnd = space == std::string_view::npos ? para.size() : space;
                // Measures the whole run from the line's start, spaces included. The first word is
                // accepted even when too wide, as lastFit is still unset; otherwise a long word
                // would never be placed.
                if (MeasureText(para.substr(start, wordEnd - start), px).x > maxWidth && lastFit != std::string_view::npos) break;
                lastFit = wordEnd;
                if (space == std::string_view::npos) break;
                end = space + 1;
            }
            if (lastFit == std::string_view::npos) lastFit = para.size();
            lines_.push_back(para.substr(start, lastFit - start));
            // The spaces at the break are then skipped, so they belong to neither line and the
            // next one starts with a word.
            start = lastFit;
            while (start < para.size() && para[start] == ' ') ++start;
        }
    }

    UiDrawList& out_;
    Vector2 screen_;
    // Views into the text being drawn, cleared for the next text; they must not be used after that
    // string changes.
    std::vector<std::string_view> lines_;
};

}  // namespace

// Passing an empty function brings back the estimate.
void SetTextMeasure(TextMeasureFunction measure) { Measure() = std::move(measure); }

// Takes a character as half the font size wide: "abcd" at size 20 measures 40 by 20. Line breaks
// are counted as characters, not as new lines.
Vector2 ApproximateTextSize(std::string_view utf8, float fontSize) {
    return {static_cast<float>(CharacterCount(utf8)) * fontSize * 0.5f, fontSize};
}

Vector2 MeasureText(std::string_view utf8, float fontSize) {
    if (Measure()) return Measure()(utf8, fontSize);
    return ApproximateTextSize(utf8, fontSize);
}

// Appends to the commands, strings and points in `out` without clearing them, so a caller that
// reuses the list empties it first.
void BuildUiDrawList(Scene& scene, UiDrawList& out) {
    const Vector2 screen{static_cast<float>(Application::ScreenWidth()), static_cast<float>(Application::ScreenHeight())};
    out.screenSize = screen;
    // Must come first, because the drawing below reads the screen rectangles and scales it
    // produces.
    LayoutScene(scene);
    // Kept between calls to reuse its memory and cleared before use, as the old pointers may be
    // stale. This makes the function unfit for concurrent or nested calls.
    static std::vector<Component*> order;
    order.clear();
    CollectDrawOrder(scene, order);

    // Tints first: a selectable may target a graphic drawn before it.
    const InputField* caretField = nullptr;
    const Text* caretText = nullptr;
    for (Component* c : order) {
        for (const auto& comp : c->entity().components()) {
            auto* sel = dynamic_cast<Selectable*>(comp.get());
            if (sel == nullptr || sel->IsDestroyed() || !sel->isActiveAndEnabled()) continue;
            // When several selectables share a graphic, the last in draw order decides its tint.
            if (Graphic* g = sel->targetGraphic.Get()) g->SetTint(sel->stateColor());
            if (auto* field = dynamic_cast<InputField*>(sel); field != nullptr && field->isFocused()) {
                caretField = field;
                // Null if the field has no text component; then no text matches below and no caret
                // is drawn.
                caretText = field->textComponent.Get();
            }
        }
    }

    Builder b(out, screen);
    const bool controlsVisible = OnScreenControls::IsVisible();
    for (Component* c : order) {
        // The cast is unchecked, so CollectDrawOrder must put nothing but RectTransforms in the
        // list.
        auto* rt = static_cast<RectTransform*>(c);
        const Rect r = rt->screenRect();
        // A mirrored element has a negative scale, which would make font sizes and line
        // thicknesses negative.
        const float scale = std::fabs(rt->screenScale().y);
        // Several drawable components on one entity are drawn in the order of its component list,
        // later ones on top.
        for (const auto& comp : c->entity().components()) {
            Component* k = comp.get();
            if (k->IsDestroyed() || !k->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(k)) {
                b.DrawImage(*image, r);
                // The tint lasts for one build. Resetting it after drawing keeps a graphic from
                // staying tinted once its selectable is disabled or gone.
                image->SetTint(Color::white());
            } else if (auto* raw = dynamic_cast<RawImage*>(k)) {
                // The z and w of uvRect are a width and height, so they are added to the corner to
                // get the far coordinates.
                b.DrawTextured(r, raw->drawColor(), raw->texture, {raw->uvRect.x, raw->uvRect.y},
                               {raw->uvRect.x + raw->uvRect.z, raw->uvRect.y + raw->uvRect.w});
                raw->SetTint(Color::white());
            } else if (auto* text = dynamic_cast<Text*>(k)) {
                b.DrawText(*text, r, scale, text == caretText ? caretField : nullptr);
                text->SetTint(Color::white());
            } else if (auto* stick = dynamic_cast<OnScreenJoystick*>(k)) {
                if (controlsVisible) b.DrawJoystick(*stick);
            } else if (auto* button = dynamic_cast<OnScreenButton*>(k)) {
                if (controlsVisible) b.DrawButton(*button, r, scale);
            } else if (auto* look = dynamic_cast<OnScreenLookArea*>(k)) {
                if (controlsVisible) b.DrawRect(r, look->isHeld() ? look->pressedColor : look->color);
            } else if (auto* marker = dynamic_cast<InitialPositionMarker*>(k)) {
                // The marker is centred on the pivot, not on the middle of the rectangle, and its
                // size follows the element's scale only.
                if (controlsVisible && marker->visible)
                    b.DrawCircle(rt->screenPivot(), 20.0f * scale, {1.0f, 1.0f, 1.0f, 0.35f}, std::max(1.0f, 2.0f * scale));
            }
        }
    }
}

}  // namespace vl
