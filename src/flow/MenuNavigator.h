// Keyboard and gamepad navigation of a menu: arrows, the d-pad or the stick move a highlight between
// the buttons that can be pressed (not hidden, not covered); Return or the gamepad's A button presses the highlighted one.
#pragma once

#include <vector>

#include "flow/Settings.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace vl {

class MenuNavigator : public Component {
    VL_COMPONENT(MenuNavigator)
public:
    Ref<RectTransform> highlight;  // optional frame drawn behind the highlighted button
    float highlightMargin = 14.0f; // canvas units around the button
    float stickThreshold = 0.5f;   // stick deflection that counts as one step
    // The layout screen's editor, if the menu has one: while it steers a control the stick and
    // arrows are its, and Return puts the control down instead of pressing a button.
    Ref<Settings> layoutEditor;

    void OnFrame() override;

    // Moves the highlight one step in a screen direction (y up), from the top-left button if none is
    // highlighted yet.
    void Step(Vector2 direction);
    void Submit();
    [[nodiscard]] Button* selected() const { return selected_.Get(); }

private:
    void Gather();
    [[nodiscard]] bool Usable(const Button* b) const;
    void PlaceHighlight();

    Ref<Button> selected_;
    std::vector<Button*> buttons_;
    Vector2 lastStick_;
};

}  // namespace vl
