/*
 * Keeps the scroll offset in content's anchoredPosition.y: 0 at the top of the list, growing as
 * later entries come up, limited by MaxOffset. OnFrame turns input into ScrollBy calls;
 * OnAfterFrame then works from the resulting offset to switch entries on or off and place the
 * thumb. Both do nothing without content.
 */
#include "flow/LevelListScroller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/CustomLevel.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace vl {

VL_FIELDS(LevelListScroller, visibleHeight, entryHeight, step)
VL_OPERATIONS(LevelListScroller, ScrollUp, ScrollDown)

float LevelListScroller::MaxOffset() const {
    if (!content) return 0.0f;
    float lowest = 0.0f;
    std::vector<CustomLevel*> entries;
    // Entries that OnAfterFrame has switched off must count too, or the range would shrink to what
    // is in view.
    content->entity().GetAllInChildren<CustomLevel>(entries, true);
    for (const CustomLevel* e : entries) {
        if (const auto* rt = e->entity().Get<RectTransform>()) lowest = std::min(lowest, rt->anchoredPosition.y);
    }
    // Entries are placed by their middle, so half a height more reaches the lowest edge: lowest
    // -1430 gives 1430 + 130 - 600 = 960. A list that fits gives 0.
    return std::max(0.0f, -lowest + entryHeight * 0.5f - visibleHeight);
}

float LevelListScroller::Offset() const { return content ? content->anchoredPosition.y : 0.0f; }

void LevelListScroller::OnEnable() {
    if (content) content->anchoredPosition = {0.0f, 0.0f};
    dragging_ = false;
    dragged_ = 0.0f;
}

void LevelListScroller::ScrollBy(float canvasUnits) {
    if (content) content->anchoredPosition.y = std::clamp(content->anchoredPosition.y + canvasUnits, 0.0f, MaxOffset());
}

void LevelListScroller::ScrollUp() { ScrollBy(-step); }

void LevelListScroller::ScrollDown() { ScrollBy(step); }

void LevelListScroller::Drag() {
    const auto* view = entity().Get<RectTransform>();
    if (view == nullptr) return;
    const Rect screen = view->screenRect();
    const Rect canvas = view->rect();
    if (screen.height <= 0.0f || canvas.height <= 0.0f) return;
    // A finger or the held primary button that started inside the list drags it; content follows it.
    Vector2 position;
    Vector2 delta;
    bool began = false;
    bool held = false;
    if (Input::TouchCount() > 0) {
        const Touch& t = Input::Touches().front();
        position = t.position;
        delta = t.deltaPosition;
        began = t.phase == TouchPhase::Began;
        held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
    } else {
        const PointerState& p = Input::Pointer();
        position = p.position;
        delta = p.delta;
        began = p.pressed;
        held = p.down;
    }
    // Decided only at the press, so a press begun outside does not become a drag by moving in.
    if (began) dragging_ = screen.Contains(position);
    if (!held) dragging_ = false;
    if (dragging_ && !began) {
        // Screen to canvas units: 30 of 1200 screen units on a 600 high canvas scroll by 15.
        const float moved = delta.y * canvas.height / screen.height;
        ScrollBy(moved);
        // A sum of absolute moves, so going back and forth still counts as a drag.
        dragged_ += std::abs(moved);
    }
    // A real drag is no click: the entry under the finger would otherwise start its level on release.
    const bool blockClicks = dragging_ && dragged_ > kClickSlop;
    if (!dragging_) dragged_ = 0.0f;
    if (blockClicks == clicksBlocked_) return;
    clicksBlocked_ = blockClicks;
    std::vector<Button*> buttons;
    content->entity().GetAllInChildren<Button>(buttons, true);
    for (Button* b : buttons) b->interactable = !blockClicks;
}

void LevelListScroller::OnFrame() {
    if (!content) return;
    Drag();
    const float wheel = Input::Wheel();
    // A positive wheel lowers the offset, back towards the first entries.
    if (wheel != 0.0f) ScrollBy(-wheel * step);
    if (Input::KeyDown(KeyCode::kUpArrow)) ScrollUp();
    if (Input::KeyDown(KeyCode::kDownArrow)) ScrollDown();
    if (Input::KeyDown(KeyCode::kPageUp)) ScrollBy(-visibleHeight);
    if (Input::KeyDown(KeyCode::kPageDown)) ScrollBy(visibleHeight);
}

void LevelListScroller::OnAfterFrame() {
    if (!content) return;
    const float offset = content->anchoredPosition.y;
    std::vector<CustomLevel*> entries;
    content->entity().GetAllInChildren<CustomLevel>(entries, true);
    for (CustomLevel* e : entries) {
        const auto* rt = e->entity().Get<RectTransform>();
        if (rt == nullptr) continue;
        const float top = rt->anchoredPosition.y + offset + entryHeight * 0.5f;
        const float bottom = top - entryHeight;
        // Shown only when wholly inside, with half a unit for rounding: at offset 0 an entry at
        // -130 spans 0 to -260 and shows; at offset 100 its top is 100 and it hides.
        const bool inside = top <= 0.5f && bottom >= -visibleHeight - 0.5f;
        if (e->entity().activeSelf() != inside) e->entity().SetActive(inside);
    }
    if (!indicator) return;
    const float max = MaxOffset();
    const bool show = max > 0.0f;
    if (indicator->entity().activeSelf() != show) indicator->entity().SetActive(show);
    if (!show) return;
    // The thumb's share of the track is the visible share of the list.
    const auto* track = indicator->entity().transform().parent();
    const auto* trackRect = track ? track->entity().Get<RectTransform>() : nullptr;
    const float trackHeight = trackRect ? trackRect->sizeDelta.y : visibleHeight;
    // With 600 visible, max 960 and a 600 track, 600 * 600 / 1560 is about 231; the floor of 40
    // keeps a long list's thumb visible.
    const float thumb = std::max(40.0f, trackHeight * visibleHeight / (visibleHeight + max));
    indicator->sizeDelta.y = thumb;
    // max is above 0 here, so it can divide; offset 480 of 960 puts the thumb halfway down its
    // free travel.
    indicator->anchoredPosition.y = -(trackHeight - thumb) * std::clamp(offset / max, 0.0f, 1.0f);
}

}  // namespace vl
