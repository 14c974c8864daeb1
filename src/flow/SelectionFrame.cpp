/*
 * Copies the selected control's scaled size to its own rectangle, or turns its image transparent
 * when nothing is selected.
 */
#include "flow/SelectionFrame.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vl {

VL_FIELDS(SelectionFrame, margin)

void SelectionFrame::OnAfterFrame() {
    Image* image = entity().Get<Image>();
    RectTransform* rt = entity().Get<RectTransform>();
    const RectTransform* selected = settings ? settings->currentObject.Get() : nullptr;
    if (image == nullptr || rt == nullptr) return;
    if (selected == nullptr) {
        image->color = Color::clear();
        return;
    }
    image->color = color;
    const float scale = selected->transform().localScale().x;
    // A width of 100 at scale 1.5 with margin 12 on both sides gives 174.
    rt->sizeDelta = {selected->sizeDelta.x * scale + 2.0f * margin, selected->sizeDelta.y * scale + 2.0f * margin};
}

}  // namespace vl
