// Draws the edited level: one coloured box per piece under this object, the selected one lit, and
// the cursor with the armed kind's outline; rebuilt only when the edit model changes.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vl {

class LevelEditModel;
struct LevelEditorView;
class MeshRenderer;

class LevelEditorPreview : public Component {
    VL_COMPONENT(LevelEditorPreview)
public:
    Ref<Entity> cursor;  // a box shaped like the armed piece, or a flat marker

    // Brings the boxes in line with `model` and `view` (cheap when nothing changed).
    void Sync(const LevelEditModel& model, const LevelEditorView& view);
    [[nodiscard]] int boxCount() const { return static_cast<int>(boxes_.size()); }

private:
    void Rebuild(const LevelEditModel& model);

    std::vector<Ref<Entity>> boxes_;
    unsigned revision_ = ~0u;
    int selected_ = -2;
};

}  // namespace vl
