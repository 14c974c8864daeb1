#include "flow/MenuNavigator.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/UiInput.h"

namespace vl {

VL_FIELDS(MenuNavigator, highlightMargin, stickThreshold)
VL_OPERATIONS(MenuNavigator, Submit)

namespace {

// Steep directions count: a button must lie within about 60 degrees of the pressed direction.
constexpr float kMinAlignment = 0.5f;

}  // namespace

bool MenuNavigator::Usable(const Button* b) const {
    if (b == nullptr || !b->AcceptsPointer()) return false;
    const RectTransform* rt = b->rectTransform();
    if (rt == nullptr || rt->screenRect().width <= 1.0f || rt->screenRect().height <= 1.0f) return false;
    // A button covered by something that catches the pointer (an open message box) is out of reach.
    return scene().System<UiInput>().HitTest(rt->screenPivot()) == static_cast<const PointerHandler*>(b);
}

void MenuNavigator::Gather() {
    buttons_.clear();
    scene().FindComponents<Button>(buttons_);
    std::erase_if(buttons_, [this](const Button* b) { return !Usable(b); });
}

void MenuNavigator::OnFrame() {
    Gather();
    if (!Usable(selected_.Get())) selected_ = nullptr;

    Vector2 step;
    if (Input::KeyDown(KeyCode::kUpArrow)) step = {0.0f, 1.0f};
    else if (Input::KeyDown(KeyCode::kDownArrow)) step = {0.0f, -1.0f};
    else if (Input::KeyDown(KeyCode::kLeftArrow)) step = {-1.0f, 0.0f};
    else if (Input::KeyDown(KeyCode::kRightArrow)) step = {1.0f, 0.0f};
    // The stick steps once each time it is pushed past the threshold.
    const Vector2 stick{Input::AxisRaw("Horizontal"), Input::AxisRaw("Vertical")};
    auto pushed = [&](float now, float before) {
        return std::fabs(now) >= stickThreshold && std::fabs(before) < stickThreshold;
    };
    if (step == Vector2() && pushed(stick.y, lastStick_.y)) step = {0.0f, stick.y > 0.0f ? 1.0f : -1.0f};
    if (step == Vector2() && pushed(stick.x, lastStick_.x)) step = {stick.x > 0.0f ? 1.0f : -1.0f, 0.0f};
    lastStick_ = stick;

    // Keys typed into a text field (a space, the Return that ends the edit) are the field's.
    if (scene().System<UiInput>().IsEditingText()) step = {};
    else if (Settings* editor = layoutEditor.Get(); editor != nullptr && editor->SteersControl()) {
        step = {};
        if (Input::KeyDown(KeyCode::kReturn) || Input::KeyDown(KeyCode::kSpace)) editor->ReleaseControl();
    } else if (Input::KeyDown(KeyCode::kReturn) || (selected_ && Input::KeyDown(KeyCode::kSpace))) Submit();
    if (step != Vector2()) Step(step);
    PlaceHighlight();
}

void MenuNavigator::Step(Vector2 direction) {
    if (buttons_.empty()) Gather();
    if (buttons_.empty()) return;
    if (!selected_) {
        // Nothing highlighted reads as the top-left button, where a reader's eye starts: the first
        // Down goes on to the second button, and Up stays on the first.
        Button* first = buttons_.front();
        for (Button* b : buttons_) {
            const Vector2 p = b->rectTransform()->screenPivot(), q = first->rectTransform()->screenPivot();
            if (p.y > q.y + 0.5f || (std::fabs(p.y - q.y) <= 0.5f && p.x < q.x)) first = b;
        }
        selected_ = first;
    }
    const Vector2 from = selected_->rectTransform()->screenPivot();
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* b : buttons_) {
        if (b == selected_.Get()) continue;
        const Vector2 offset = b->rectTransform()->screenPivot() - from;
        const float distance = offset.magnitude();
        if (distance < 1e-3f) continue;
        const float alignment = Vector2::Dot(offset / distance, direction);
        if (alignment < kMinAlignment) continue;
        // Nearer and straighter wins; sideways offset costs twice as much as distance along.
        const float score = distance * (2.0f - alignment);
        if (best == nullptr || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best != nullptr) selected_ = best;
}

void MenuNavigator::Submit() {
    if (Button* b = selected_.Get(); b != nullptr && Usable(b)) b->Click();
}

void MenuNavigator::PlaceHighlight() {
    if (!highlight) return;
    Button* b = selected_.Get();
    highlight->entity().SetActive(b != nullptr);
    if (b == nullptr) return;
    const RectTransform* rt = b->rectTransform();
    // Just beneath the selected button among its siblings, so a message box or panel drawn before
    // the button never covers the frame.
    Transform& frame = highlight->transform();
    Transform& button = rt->transform();
    if (frame.parent() != button.parent()) frame.SetParent(button.parent(), true);
    const int buttonIndex = button.GetSiblingIndex();
    const int frameIndex = frame.GetSiblingIndex();
    if (frameIndex != buttonIndex - 1) frame.SetSiblingIndex(frameIndex < buttonIndex ? buttonIndex - 1 : buttonIndex);
    highlight->sizeDelta = rt->rect().size() + Vector2(highlightMargin * 2.0f, highlightMargin * 2.0f);
    highlight->SetScreenPivot(rt->screenPivot());
}

}  // namespace vl
