/*
 * Measures the listed controls as circles after each frame, looks for pairs that cover each other,
 * and updates the tints and the warning line when the set of pairs changes. The pairs on display
 * are kept apart from the newly found ones, so the old tints can be taken back before the new ones
 * are laid on.
 */
#include "flow/HudOverlapWarning.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/ui/Graphic.h"

namespace vl {

VL_FIELDS(HudOverlapWarning, settings, warning, overlapColor, tolerance)

namespace {

// The control's own label, as the player reads it; its object name when it has none.
std::string NameOf(const RectTransform& control) {
    if (const Text* label = control.entity().GetInChildren<Text>(true); label != nullptr && !label->text.empty())
        return label->text;
    return control.entity().name();
}

}  // namespace

std::string HudOverlapWarning::Message(const std::vector<std::string>& names,
                                       const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
    std::string text;
    for (const auto& [a, b] : pairs) {
        if (a >= names.size() || b >= names.size()) continue;
        if (!text.empty()) text += "; ";
        text += names[a] + " and " + names[b] + " overlap";
    }
    return text;
}

void HudOverlapWarning::OnAfterFrame() {
    const Settings* s = settings.Get();
    if (s == nullptr) return;
    discs_.clear();
    names_.resize(s->UI.size());
    for (std::size_t i = 0; i < s->UI.size(); ++i) {
        const RectTransform* rt = s->UI[i].Get();
        if (rt == nullptr || !rt->entity().activeInHierarchy()) {
            // An empty disc holds the place of a missing or inactive control, so indices still
            // match the settings' list; its zero radius keeps it out of every pair.
            discs_.push_back({});
            continue;
        }
        const Rect r = rt->screenRect();
        // The circle is the largest that fits the rectangle: 120 by 80 pixels gives radius 40.
        discs_.push_back({r.center(), 0.5f * std::min(r.width, r.height)});
        names_[i] = NameOf(*rt);
    }
    hud::FindOverlaps(discs_, tolerance, overlaps_);
    if (overlaps_ == shown_) return;
    // Tint works on shown_, so the old pairs must be restored before shown_ is replaced and the
    // new pairs painted after.
    Tint(true);
    shown_ = overlaps_;
    Tint(false);
    if (Text* line = warning.Get()) {
        line->text = Message(names_, shown_);
        line->entity().SetActive(!shown_.empty());
    }
}

void HudOverlapWarning::OnDisable() {
    Tint(true);
    // With shown_ empty, an overlap still present when the component runs again differs from it
    // and is tinted anew.
    shown_.clear();
    if (Text* line = warning.Get()) line->entity().SetActive(false);
}

void HudOverlapWarning::Tint(bool restoreAll) {
    const Settings* s = settings.Get();
    if (s == nullptr) return;
    // The own colours are read when the list's size differs from the stored one. The first call
    // comes while shown_ is empty, before this component has tinted anything.
    if (normal_.size() != s->UI.size()) {
        normal_.assign(s->UI.size(), Color::white());
        for (std::size_t i = 0; i < s->UI.size(); ++i)
            if (const RectTransform* rt = s->UI[i].Get())
                if (const Graphic* g = rt->entity().Get<Graphic>()) normal_[i] = g->color;
    }
    const auto paint = [&](std::size_t i, const Color& c) {
        if (i >= s->UI.size() || !s->UI[i]) return;
        if (Graphic* g = s->UI[i]->entity().Get<Graphic>()) g->color = c;
    };
    for (const auto& [a, b] : shown_) {
        paint(a, restoreAll ? normal_[a] : overlapColor);
        paint(b, restoreAll ? normal_[b] : overlapColor);
    }
}

}  // namespace vl
