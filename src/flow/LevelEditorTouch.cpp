/*
 * Turns each frame's list of touches into one step of pan, zoom, turn or tap. Update compares the
 * fingers now down with those stored from the previous call, so it has to run once per frame,
 * including frames without touches. The flags for a second finger and for movement last until all
 * fingers are up, and they decide what a lone finger may still do.
 */
#include "flow/LevelEditorTouch.h"

#include <algorithm>

namespace vl {

TouchGestureStep LevelEditorTouch::Update(const std::vector<Touch>& touches, const std::vector<int>& ignored) {
    TouchGestureStep step;
    std::vector<Finger> now;
    std::optional<Vector2> lifted;
    for (const int id : ignored)
        if (std::find(ignored_.begin(), ignored_.end(), id) == ignored_.end()) ignored_.push_back(id);
    // A finger is forgotten only once it is absent from the list, so its lifting frame is still
    // ignored.
    std::erase_if(ignored_, [&](int id) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    });
    for (const Touch& t : touches) {
        if (std::find(ignored_.begin(), ignored_.end(), t.fingerId) != ignored_.end()) continue;
        const auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == t.fingerId; });
        Finger f = known != fingers_.end() ? *known : Finger{t.fingerId, t.position, t.position};
        if ((t.position - f.start).magnitude() > kTapSlopPixels) moved_ = true;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            if (t.phase == TouchPhase::Ended) lifted = t.position;
            continue;
        }
        now.push_back({f.id, f.start, t.position});
    }
    if (now.size() >= 2) {
        wasMulti_ = true;
        const Vector2 mid = (now[0].last + now[1].last) * 0.5f;
        const float spread = (now[0].last - now[1].last).magnitude();
        if (lastMid_) step.pan = mid - *lastMid_;
        // Fingers going from 100 to 150 pixels apart give 1.5; spreads of a pixel or less are
        // skipped, as the ratio would explode.
        if (lastSpread_ && *lastSpread_ > 1.0f && spread > 1.0f) step.zoom = spread / *lastSpread_;
        lastMid_ = mid;
        lastSpread_ = spread;
    } else {
        lastMid_.reset();
        lastSpread_.reset();
        // A finger left over from a pinch does not start turning the view.
        if (now.size() == 1 && !wasMulti_) {
            const auto before = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == now[0].id; });
            if (before != fingers_.end() && moved_) step.turn = now[0].last - before->last;
        }
    }
    if (now.empty()) {
        if (lifted && !wasMulti_ && !moved_) step.tap = lifted;
        wasMulti_ = false;
        moved_ = false;
    }
    fingers_ = std::move(now);
    return step;
}

}  // namespace vl
