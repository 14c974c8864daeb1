/*
 * Keeps one box entity per piece, where box i stands for piece i. Sync compares the model's
 * revision and the selection with those it last drew; on a difference Rebuild matches the number
 * of boxes and every box is posed and coloured again. The cursor is posed on each call, whatever
 * that comparison says.
 */
#include "flow/LevelEditorPreview.h"

#include "flow/LevelEditModel.h"
#include "flow/LevelEditorSession.h"
#include "flow/LevelEditorShapes.h"
#include "flow/PieceKinds.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace vl {

VL_FIELDS(LevelEditorPreview, cursor)

namespace {

const Color kSelectedTint{1.0f, 0.9f, 0.25f};
// Share of the tint in the mix: a red of 0.45 becomes 0.45 + 0.55 * (1.0 - 0.45), about 0.75.
constexpr float kSelectedMix = 0.55f;
const Vector3 kFlatCursor{0.9f, 0.04f, 0.9f};  // m
const Color kCursorColor{1.0f, 1.0f, 1.0f};

void Pose(Entity& e, const level::PieceBox& box, const Color& color) {
    e.transform().SetPosition(box.centre);
    e.transform().SetRotation(Quaternion::Euler(box.rotation));
    e.transform().SetLocalScale(box.size);
    if (auto* r = e.Get<MeshRenderer>()) r->SetColor(color);
}

}  // namespace

// Matches only the count, adding and removing at the end. After a piece in the middle is deleted
// the last box goes, and Sync must pose the rest again.
void LevelEditorPreview::Rebuild(const LevelEditModel& model) {
    Scene& s = scene();
    while (static_cast<int>(boxes_.size()) > model.pieceCount()) {
        if (boxes_.back()) s.DestroyNow(*boxes_.back());
        boxes_.pop_back();
    }
    while (static_cast<int>(boxes_.size()) < model.pieceCount()) {
        Entity& e = s.CreateEntity("EditorPiece", &transform());
        e.Add<MeshRenderer>(PrimitiveType::Box);
        boxes_.emplace_back(e);
    }
}

void LevelEditorPreview::Sync(const LevelEditModel& model, const LevelEditorView& view) {
    // The starting selected_ of -2 is neither a piece index nor the -1 for none, so the first call
    // draws.
    if (model.revision() != revision_ || view.selected != selected_) {
        Rebuild(model);
        for (int i = 0; i < model.pieceCount(); ++i) {
            if (!boxes_[static_cast<std::size_t>(i)]) continue;
            const level::PieceBox box = level::BoxOf(*model.piece(i));
            const Color color = i == view.selected ? Color::Lerp(box.color, kSelectedTint, kSelectedMix) : box.color;
            Pose(*boxes_[static_cast<std::size_t>(i)], box, color);
        }
        revision_ = model.revision();
        selected_ = view.selected;
    }
    // Outside the check above because the cursor and the armed kind can change without a new model
    // revision.
    if (!cursor) return;
    const auto names = level::PieceKinds::Names();
    if (view.placing && view.kind >= 0 && view.kind < static_cast<int>(names.size())) {
        level::PieceBox box = level::BoxOf(level::NewPiece(names[static_cast<std::size_t>(view.kind)], view.cursor));
        Color ghost = box.color;
        ghost.a = 0.5f;
        Pose(*cursor, box, ghost);
    } else {
        // Raised by half its 0.04 m height, so its underside lies at the cursor's height.
        Pose(*cursor, {view.cursor + Vector3{0.0f, kFlatCursor.y * 0.5f, 0.0f}, kFlatCursor, {}, {}}, kCursorColor);
    }
}

}  // namespace vl
