/*
 * Turns each frame's touches, mouse state and keys into calls on interface elements. Update
 * converts the input layer's state into samples; Process lays out the scene, matches the samples
 * to remembered fingers and drives Press, Move and Release; typed keys go to the focused field
 * last. A finger's owner is chosen once, at the press, and gets its drags and release wherever the
 * finger goes. Hit tests walk the draw-order list backwards, so layout has to run before they do.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenControl.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/OnScreenLookArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"

namespace vl {

namespace {

PointerHandler* AsHandler(Component* c) { return c != nullptr ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// Whether an element shows itself to the pointer at this point.
bool Catches(const Entity& e, Vector2 p) {
    const RectTransform* rt = e.Get<RectTransform>();
    if (rt == nullptr) return false;
    const bool inside = rt->ContainsScreenPoint(p);
    // One catching component is enough. A PointerHandler is handed `inside` and decides for
    // itself, so it may catch beyond its rectangle; a plain Graphic needs both raycastTarget and a
    // point inside.
    for (const auto& c : e.components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<const PointerHandler*>(c.get())) {
            if (h->CatchesAt(p, inside)) return true;
        } else if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
            if (g->raycastTarget && inside) return true;
        }
    }
    return false;
}

// The nearest enabled handler on the element or its parents; null when it refuses the pointer.
Component* ResolveHandler(Entity& e) {
    for (Transform* t = &e.transform(); t != nullptr; t = t->parent()) {
        for (const auto& c : t->entity().components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            // The first enabled handler settles the search: if it declines the pointer, the result
            // is null and no parent is asked in its place.
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) return h->AcceptsPointer() ? c.get() : nullptr;
        }
        // The root canvas's own components have been checked by now; handlers above it are out of
        // reach.
        if (t->entity().Get<Canvas>() != nullptr && t->entity().Get<Canvas>()->isRoot()) break;
    }
    return nullptr;
}

}  // namespace

void UiInput::Install(Engine& engine) {
    // Runs after the input layer's own update so it routes this frame's fingers; install that first.
    engine.AddPhaseHook(EnginePhase::Input, [] {
        // The scene is looked up on each call, not captured, so the hook keeps working when the
        // current scene changes.
        if (Scene* scene = Scene::CurrentOrNull()) scene->System<UiInput>().Update();
    });
}

void UiInput::Update() {
    samples_.clear();
    for (const Touch& t : Input::Touches()) {
        PointerPhase phase = PointerPhase::Moved;
        switch (t.phase) {
            case TouchPhase::Began: phase = PointerPhase::Began; break;
            case TouchPhase::Moved: phase = PointerPhase::Moved; break;
            case TouchPhase::Stationary: phase = PointerPhase::Stationary; break;
            case TouchPhase::Ended: phase = PointerPhase::Ended; break;
            case TouchPhase::Cancelled: phase = PointerPhase::Canceled; break;
        }
        samples_.push_back({t.fingerId, t.position, phase, true});
    }
    const PointerState& p = Input::Pointer();
    // The mouse is sampled even with its button up, for hovering. Its phase is never Ended:
    // Process recognises the release by `down` turning false.
    PointerSample mouse{kMousePointerId, p.position, PointerPhase::Moved, p.down};
    if (p.pressed) mouse.phase = PointerPhase::Began;
    mouse.locked = Input::CursorLocked();
    samples_.push_back(mouse);
    // Pointers go before keys, so a press that changes the focus also decides where this frame's
    // typing lands.
    Process(samples_);
    RouteKeyboard();
}

void UiInput::RouteKeyboard() {
    if (focusedField() == nullptr) return;
    // Noted before the keys are delivered, because Submit or Cancel may end the edit and
    // focusedField would then no longer show it.
    keysTakenFrame_ = Input::FrameCount();
    if (!Input::TypedText().empty()) TypeText(Input::TypedText());
    if (Input::KeyDown(KeyCode::kBackspace)) Backspace();
    if (Input::KeyDown(KeyCode::kReturn)) Submit();
    else if (Input::KeyDown(KeyCode::kEscape)) Cancel();
}

InputField* UiInput::focusedField() const {
    // focus_ can still name a field that has ended its edit by itself; isFocused makes that count
    // as no focus.
    auto* f = dynamic_cast<InputField*>(focus_.Get());
    return f != nullptr && f->isFocused() ? f : nullptr;
}

void UiInput::SetFocus(InputField* field) {
    InputField* old = focusedField();
    // Stored before the old field is told, so a query made from its OnFocusLost already sees the
    // new focus.
    focus_ = Ref<Component>(field);
    if (old != nullptr && old != field) old->OnFocusLost();
}

void UiInput::TypeText(std::string_view utf8) {
    if (InputField* f = focusedField()) f->Append(utf8);
}
void UiInput::Backspace() {
    if (InputField* f = focusedField()) f->Backspace();
}
void UiInput::Submit() {
    if (InputField* f = focusedField()) f->Submit();
}
void UiInput::Cancel() {
    if (InputField* f = focusedField()) f->Cancel();
}

void UiInput::PrepareFrame() {
    LayoutScene(*scene_);
    std::vector<OnScreenControl*>& controls = controls_;
    controls.clear();
    scene_->FindComponents<OnScreenControl>(controls);
    // Markers are followed on laid-out rectangles. The second layout, run only if some control has
    // a marker, brings the rectangles up to date before the hit order is collected.
    bool moved = false;
    for (OnScreenControl* c : controls) {
        if (c->marker) {
            c->FollowMarker();
            moved = true;
        }
        if (auto* look = dynamic_cast<OnScreenLookArea*>(c)) look->BeginFrame();
    }
    if (moved) LayoutScene(*scene_);
    CollectOrder();
}

void UiInput::CollectOrder() {
    // CollectDrawOrder only appends, so the previous frame's entries must go first.
    order_.clear();
    CollectDrawOrder(*scene_, order_);
    orderFrame_ = Input::FrameCount();
}

const std::vector<Component*>& UiInput::Order() {
    // Without the frame's update (no hook installed) the list may name destroyed elements.
    if (orderFrame_ != Input::FrameCount()) CollectOrder();
    return order_;
}

PointerHandler* UiInput::HitTest(Vector2 p) {
    const std::vector<Component*>& order = Order();
    // The list runs back to front, so the reverse walk meets the topmost element first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Entity& e = (*it)->entity();
        // A callback may have switched an element off since the list was collected, hence the
        // repeated activity check.
        if (!e.activeInHierarchy() || !Catches(e, p)) continue;
        // The first element that catches ends the search even when no handler results, so a bare
        // panel over a button blocks the press.
        return AsHandler(ResolveHandler(e));
    }
    return nullptr;
}

bool UiInput::Covers(Vector2 p) {
    const std::vector<Component*>& order = Order();
    // No handler is required here: a raycastTarget graphic covers the point even where HitTest
    // returns null.
    return std::any_of(order.begin(), order.end(),
                       [&](const Component* c) { return c->entity().activeInHierarchy() && Catches(c->entity(), p); });
}

PointerHandler* UiInput::Owner(int pointerId) const {
    for (const Finger& f : fingers_)
        if (f.id == pointerId && f.down) return AsHandler(f.owner.Get());
    return nullptr;
}

// Judged by the press, not the present position: a finger that went down on the scene and slid
// over a button gives false, as does a hovering mouse.
bool UiInput::IsPointerOverUi(int pointerId) const {
    for (const Finger& f : fingers_)
        if (f.id == pointerId) return f.down && f.owner;
    return false;
}

UiInput::Finger* UiInput::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void UiInput::Press(Finger& f, Vector2 p) {
    f.down = true;
    f.position = p;
    f.pressPosition = p;
    PointerHandler* h = HitTest(p);
    // May be empty. The finger is tracked all the same, so sliding onto an element later does not
    // press it.
    f.owner = Ref<Component>(dynamic_cast<Component*>(h));
    // A press anywhere but on the focused field ends its edit.
    if (InputField* field = focusedField(); field != nullptr && static_cast<PointerHandler*>(field) != h)
        SetFocus(nullptr);
    // Comes after the old edit has ended, so a focus taken inside this callback is not cleared
    // again.
    if (h != nullptr) h->OnPointerDown({f.id, p, {}, p});
}

void UiInput::Move(Finger& f, Vector2 p) {
    // Measured from the last position: going from (100, 50) to (104, 47) gives (4, -3), while
    // pressPosition stays put.
    const Vector2 delta = p - f.position;
    f.position = p;
    if (PointerHandler* h = AsHandler(f.owner.Get())) h->OnPointerDrag({f.id, p, delta, f.pressPosition});
}

void UiInput::Release(Finger& f, Vector2 p, bool canceled) {
    // The last stretch of movement is delivered as a drag before the release.
    if (p.x != f.position.x || p.y != f.position.y) Move(f, p);
    f.down = false;
    PointerHandler* h = AsHandler(f.owner.Get());
    // Let go before OnPointerUp, so Owner already returns null inside that callback.
    f.owner.Reset();
    if (h == nullptr) return;
    // True only when the release point resolves to the same handler that took the press; a
    // cancelled finger never qualifies.
    const bool over = !canceled && HitTest(p) == h;
    h->OnPointerUp({f.id, p, {}, f.pressPosition}, over);
}

void UiInput::UpdateHover(Vector2 p) {
    PointerHandler* now = HitTest(p);
    PointerHandler* before = AsHandler(hovered_.Get());
    if (now == before) return;
    // The old element is left before the new one is entered; staying on the same handler calls
    // neither.
    if (before != nullptr) before->OnHover(false);
    hovered_ = Ref<Component>(dynamic_cast<Component*>(now));
    if (now != nullptr) now->OnHover(true);
}

void UiInput::Process(std::span<const PointerSample> samples) {
    PrepareFrame();
    for (Finger& f : fingers_) f.seen = false;
    for (const PointerSample& s : samples) {
        Finger* f = FindFinger(s.id);
        // A pointer already down when the cursor locks passes this test, so its owner still gets
        // drags and the release.
        if (s.locked && (f == nullptr || !f->down)) {
            // Mouse look owns a locked cursor: only a fresh press onto an element that asks for it counts.
            const PointerHandler* h = s.down && s.phase == PointerPhase::Began ? HitTest(s.position) : nullptr;
            if (h == nullptr || !h->TakesLockedPointer()) continue;
        }
        if (f == nullptr) {
            fingers_.push_back(Finger{s.id, s.position, s.position, {}, false, false});
            f = &fingers_.back();
        }
        f->seen = true;
        const bool ending = s.phase == PointerPhase::Ended || s.phase == PointerPhase::Canceled;
        if (!s.down) {
            if (f->down) Release(*f, s.position, false);
            f->position = s.position;
        } else {
            // The old press ends as cancelled where it last was, and the next line starts a new
            // one.
            if (f->down && s.phase == PointerPhase::Began) Release(*f, f->position, true);  // id reused
            if (!f->down) Press(*f, s.position);
            else if (s.position.x != f->position.x || s.position.y != f->position.y) Move(*f, s.position);
            if (ending) Release(*f, s.position, s.phase == PointerPhase::Canceled);
        }
        // Hover stands still while the button is held and catches up in the frame of the release,
        // when `down` is already false.
        if (s.id == kMousePointerId && !f->down) UpdateHover(s.position);
    }
    // A finger the platform stopped reporting is gone: let go without a click.
    for (Finger& f : fingers_) {
        if (f.seen || !f.down) continue;
        f.down = false;
        PointerHandler* h = AsHandler(f.owner.Get());
        f.owner.Reset();
        if (h != nullptr) h->OnPointerUp({f.id, f.position, {}, f.pressPosition}, false);
    }
    // Erasing waits until the loops are done, since it shifts the entries they refer to. The mouse
    // entry is kept between presses.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down && f.id != kMousePointerId; });
    OnScreenControls::Emit(*scene_);
}

}  // namespace vl
