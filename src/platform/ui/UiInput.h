// Routes pointer and touch input to interface elements: finds the topmost receiving element under
// each finger when it goes down, keeps that finger with it until the finger lifts, and carries typed
// text to the focused input field. One per scene (scene.System<UiInput>()).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerHandler.h"

namespace vl {

class Engine;
class InputField;
class OnScreenControl;
class RectTransform;

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse, id kMousePointerId) this frame, screen pixels with y up.
struct PointerSample {
    int id = kMousePointerId;
    Vector2 position;
    PointerPhase phase = PointerPhase::Moved;
    bool down = true;  // the mouse reports itself with down = false while only hovering
    // The cursor is locked to mouse look: the mouse neither hovers nor presses, except onto an element
    // that takes the locked pointer, which then keeps it until it lifts.
    bool locked = false;
};

class UiInput : public SceneSystem {
public:
    explicit UiInput(Scene& scene) : scene_(&scene) {}

    [[nodiscard]] static UiInput& Current() { return Scene::Current().System<UiInput>(); }
    // Adds the Input-phase hook that polls the input layer and routes it each frame.
    static void Install(Engine& engine);

    // Reads the pointer, touches and typed text from the input layer and routes them; while a field
    // has the focus, Backspace, Return and Escape edit, submit and cancel it.
    void Update();
    // Routes one frame of samples. A finger missing from the samples counts as lifted (canceled);
    // a finger that begins and ends in one frame is still pressed and released.
    void Process(std::span<const PointerSample> samples);

    // Text input from the window layer, delivered to the focused input field.
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();
    void Cancel();
    [[nodiscard]] InputField* focusedField() const;
    // Gives an input field the text focus (null clears it); the previous field ends its edit.
    void SetFocus(InputField* field);
    // Also true in the frame an edit ended by a key, so the Return or Escape that ended it is not
    // taken by the scene as well.
    [[nodiscard]] bool IsEditingText() const { return focusedField() != nullptr || keysTakenFrame_ == Input::FrameCount(); }

    // The element that would receive a press at a screen point (pixels, y up): the topmost element
    // that catches the pointer, resolved to its nearest handler; null when nothing takes it.
    [[nodiscard]] PointerHandler* HitTest(Vector2 screenPoint);
    // Whether any element that catches the pointer lies at a screen point (a panel behind buttons
    // too): the scene behind it is out of the pointer's reach there.
    [[nodiscard]] bool Covers(Vector2 screenPoint);
    // The element a finger is held by, if any.
    [[nodiscard]] PointerHandler* Owner(int pointerId) const;
    [[nodiscard]] bool IsPointerOverUi(int pointerId) const;

private:
    struct Finger {
        int id = 0;
        Vector2 position;
        Vector2 pressPosition;
        Ref<Component> owner;  // the handler component that took the press
        bool down = false;
        bool seen = false;
    };

    Finger* FindFinger(int id);
    void Press(Finger& f, Vector2 p);
    void Move(Finger& f, Vector2 p);
    void Release(Finger& f, Vector2 p, bool canceled);
    void UpdateHover(Vector2 p);
    void PrepareFrame();
    void RouteKeyboard();
    void CollectOrder();
    [[nodiscard]] const std::vector<Component*>& Order();

    Scene* scene_ = nullptr;
    std::vector<Finger> fingers_;
    Ref<Component> hovered_;
    Ref<Component> focus_;
    std::vector<PointerSample> samples_;
    std::vector<OnScreenControl*> controls_;
    std::vector<Component*> order_;  // hit candidates in draw order, rebuilt each frame
    int orderFrame_ = -1;            // the input frame `order_` was collected in
    int keysTakenFrame_ = -1;        // the input frame whose keys went to a field
};

}  // namespace vl
