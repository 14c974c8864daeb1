/*
 * Works out where an interface element lies from its anchors, pivot and size, passing results from
 * parent to child. LayoutAsRoot derives the top element from the screen size, and LayoutUnder
 * derives a child from its parent's rectangle, screen pivot and screen scale, so a parent must be
 * laid out before its children. The resulting position also goes to the Transform, and the value
 * written is remembered so that the next pass can tell an outside move from its own.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace vl {

VL_FIELDS(RectTransform, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

Rect Rect::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a zero size instead of a negative one: 0..10 and 20..30
    // give x 20 and width 0, which contains no point.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas it meets, so with nested canvases the outermost one
    // is returned.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        if (Canvas* c = t->entity().Get<Canvas>()) found = c;
    return found;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // Insets of 10 left and 20 right give a size delta of -30. With a centred pivot the anchored x
    // is 10 - 15 = -5, so under a parent 100 wide the element spans 10 to 80.
    sizeDelta = {-(left + right), -(bottom + top)};
    // The pivot sits at the same fraction of the inset rectangle as of the parent.
    anchoredPosition = {left + (-(left + right)) * pivot.x, bottom + (-(bottom + top)) * pivot.y};
}

void RectTransform::SetScreenPivot(Vector2 screenPoint) {
    const Vector2 delta = screenPoint - screenPivot_;
    // A parent scale of zero on either axis cannot be inverted, so the request is dropped.
    if (parentScreenScale_.x == 0.0f || parentScreenScale_.y == 0.0f) return;
    anchoredPosition += Vector2{delta.x / parentScreenScale_.x, delta.y / parentScreenScale_.y};
    // Kept in step with the anchored position so that a second call before the next layout
    // measures from the new point. The screen rectangle changes only with that layout.
    screenPivot_ = screenPoint;
}

void RectTransform::AdoptTransformEdits() {
    // Game code may move the Transform (copying world positions between elements); the layout keeps
    // that move by folding it into the anchored position.
    if (!wroteTransform_) return;
    const Vector3 local = transform().localPosition();
    // An exact comparison works because WriteTransform stores the position as read back from the
    // Transform.
    if (local.x != writtenLocalPosition_.x || local.y != writtenLocalPosition_.y) {
        anchoredPosition += Vector2{local.x - writtenLocalPosition_.x, local.y - writtenLocalPosition_.y};
    }
}

void RectTransform::WriteTransform(Vector3 local) {
    const Vector3 current = transform().localPosition();
    // Only x and y belong to the layout; the Transform keeps its own z.
    if (current.x != local.x || current.y != local.y) transform().SetLocalPosition({local.x, local.y, current.z});
    writtenLocalPosition_ = transform().localPosition();
    wroteTransform_ = true;
}

void RectTransform::LayoutAsRoot(Vector2 screenSize, float canvasScale) {
    const float s = canvasScale > 0.0f ? canvasScale : 1.0f;
    // Canvas units: a 1920 by 1080 screen at scale 2 is 960 by 540.
    const Vector2 size{screenSize.x / s, screenSize.y / s};
    anchorMin = anchorMax = Vector2{0.5f, 0.5f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = size;
    rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    screenScale_ = {s, s};
    screenPivot_ = {screenSize.x * 0.5f, screenSize.y * 0.5f};
    screenRect_ = {0.0f, 0.0f, screenSize.x, screenSize.y};
    Transform& t = transform();
    const Vector3 wantPos{screenPivot_.x, screenPivot_.y, 0.0f};
    if (t.localPosition() != wantPos) t.SetLocalPosition(wantPos);
    const Vector3 wantScale{s, s, 1.0f};
    if (t.localScale() != wantScale) t.SetLocalScale(wantScale);
    // Outside moves of the root are overwritten above, not folded in as they are for children.
    writtenLocalPosition_ = t.localPosition();
    wroteTransform_ = true;
}

void RectTransform::LayoutUnder(const RectTransform& parent) {
    // Must run before the anchored position is used below, or WriteTransform would overwrite the
    // outside move.
    AdoptTransformEdits();
    const Rect& p = parent.rect_;
    const Vector2 refMin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    const Vector2 refMax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    const Vector2 span = refMax - refMin;
    const Vector2 size = span + sizeDelta;
    // Under a parent 200 wide with a centred pivot, anchors at 1 and an anchored x of -10 put the
    // pivot at 100 - 10 = 90 from the parent's pivot.
    const Vector2 pivotInParent{refMin.x + span.x * pivot.x + anchoredPosition.x,
                                refMin.y + span.y * pivot.y + anchoredPosition.y};
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    const Vector3 scale = transform().localScale();
    parentScreenScale_ = parent.screenScale_;
    screenScale_ = {parent.screenScale_.x * scale.x, parent.screenScale_.y * scale.y};
    screenPivot_ = {parent.screenPivot_.x + pivotInParent.x * parent.screenScale_.x,
                    parent.screenPivot_.y + pivotInParent.y * parent.screenScale_.y};
    // A negative scale mirrors; the rectangle stays well formed.
    const float x0 = screenPivot_.x + rect_.x * screenScale_.x;
    const float x1 = screenPivot_.x + rect_.xMax() * screenScale_.x;
    const float y0 = screenPivot_.y + rect_.y * screenScale_.y;
    const float y1 = screenPivot_.y + rect_.yMax() * screenScale_.y;
    screenRect_ = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    WriteTransform({pivotInParent.x, pivotInParent.y, 0.0f});
}

}  // namespace vl
