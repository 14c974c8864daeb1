// The layout editor's selection frame: drawn over the control being edited, sized to it; hidden
// while none is.
#pragma once

#include "flow/Settings.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vl {

class SelectionFrame : public Component {
    VL_COMPONENT(SelectionFrame)
public:
    Ref<Settings> settings;
    float margin = 12.0f;                    // canvas units around the control
    Color color{1.0f, 0.78f, 0.2f, 0.6f};    // while a control is selected

    void OnAfterFrame() override;
};

}  // namespace vl
