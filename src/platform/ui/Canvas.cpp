/*
 * Works out how many pixels a canvas unit takes and lays out the rectangles below the canvas.
 * Layout stores the scale, places the canvas's own rectangle, then walks down the tree, since a
 * child is placed within a parent rectangle that must be settled first.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace vl {

VL_FIELDS(Canvas, scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor, sortOrder)

namespace {

void LayoutChildren(const Transform& parent, const RectTransform& parentRect) {
    for (Transform* child : parent.children()) {
        RectTransform* rt = child->entity().Get<RectTransform>();
        if (rt != nullptr) {
            rt->LayoutUnder(parentRect);
            LayoutChildren(*child, *rt);
        } else {
            LayoutChildren(*child, parentRect);
        }
    }
}

}  // namespace

void Canvas::OnCreate() {
    if (entity().Get<RectTransform>() == nullptr) entity().Add<RectTransform>();
}

float Canvas::ComputeScale(Vector2 screenSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A size of zero or less would break the division or the logarithm below, so the scale falls
    // back to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    // A 3840x1080 screen with a 1920x1080 reference gives min(2, 1) = 1.
    if (scaleMode == CanvasScaleMode::FitReference)
        return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1 for a match of 0.5.
    const float logW = std::log2(screenSize.x / referenceResolution.x);
    const float logH = std::log2(screenSize.y / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    // For that same screen logW is 1 and logH is 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::isRoot() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (t->entity().Get<Canvas>() != nullptr) return false;
    return true;
}

void Canvas::Layout() {
    Layout({static_cast<float>(Application::ScreenWidth()), static_cast<float>(Application::ScreenHeight())});
}

void Canvas::Layout(Vector2 screenSize) {
    RectTransform* root = entity().Get<RectTransform>();
    // Covers a canvas that has no rectangle by now, although OnCreate adds one.
    if (root == nullptr) root = &entity().Add<RectTransform>();
    scale_ = ComputeScale(screenSize);
    root->LayoutAsRoot(screenSize, scale_);
    LayoutChildren(transform(), *root);
}

}  // namespace vl
