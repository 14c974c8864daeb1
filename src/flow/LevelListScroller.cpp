#include "flow/LevelListScroller.h"

#include <algorithm>
#include <vector>

#include "flow/CustomLevel.h"

namespace vl {

VL_FIELDS(LevelListScroller, visibleHeight, entryHeight, step)
VL_OPERATIONS(LevelListScroller, ScrollUp, ScrollDown)

float LevelListScroller::MaxOffset() const {
    if (!content) return 0.0f;
    float lowest = 0.0f;
    std::vector<CustomLevel*> entries;
    content->entity().GetAllInChildren<CustomLevel>(entries, true);
    for (const CustomLevel* e : entries) {
        if (const auto* rt = e->entity().Get<RectTransform>()) lowest = std::min(lowest, rt->anchoredPosition.y);
    }
    return std::max(0.0f, -lowest + entryHeight * 0.5f - visibleHeight);
}

void LevelListScroller::OnEnable() {
    if (content) content->anchoredPosition = {0.0f, 0.0f};
}

void LevelListScroller::ScrollUp() {
    if (content) content->anchoredPosition.y = std::max(0.0f, content->anchoredPosition.y - step);
}

void LevelListScroller::ScrollDown() {
    if (content) content->anchoredPosition.y = std::min(MaxOffset(), content->anchoredPosition.y + step);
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
        const bool inside = top <= 0.5f && bottom >= -visibleHeight - 0.5f;
        if (e->entity().activeSelf() != inside) e->entity().SetActive(inside);
    }
}

}  // namespace vl
