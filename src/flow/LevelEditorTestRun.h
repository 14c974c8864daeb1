// A test run started from the editor: keeps the run's best time for the editor and takes the
// player back to it (F5, Tab or its button), where the editor picks up as it was left.
#pragma once

#include "flow/RunHud.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vl {

class LevelEditorTestRun : public Component {
    VL_COMPONENT(LevelEditorTestRun)
public:
    Ref<RunHud> hud;  // the run's clock and finish

    void OnFrame() override;
    void BackToEditor();

private:
    bool counted_ = false;
};

}  // namespace vl
