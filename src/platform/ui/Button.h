// A clickable widget: releasing a press over it calls its bound operations in order.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/OperationBinding.h"
#include "platform/ui/Selectable.h"

namespace vl {

class Button : public Selectable {
    VL_COMPONENT_DERIVED(Button, Selectable)
public:
    std::vector<OperationBinding> onClick;

    // Calls the bindings as a click does (also for code and the layout editor).
    void Click();
    // The operation the reflection offers, so one button can press another.
    void Press() { Click(); }
    void OnPointerUp(const PointerEvent& e, bool over) override;

    // What every click does besides its bindings (the interface's click sound); application-wide.
    static void SetClickFeedback(std::function<void()> feedback);
};

}  // namespace vl
