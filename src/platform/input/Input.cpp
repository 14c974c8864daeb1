/*
 * Collects raw input from several feeds between frames and turns it, once per update, into a
 * snapshot for game code to query. Feed calls change only pending levels, sums and press counts in
 * one static State; the update then runs the poll hooks, advances the frame number and folds what
 * is pending. Keys are folded first because buttons, axes and the pointer read their result, and
 * the mouse delta is settled before the axes that use it. Press and release queries compare a
 * stored frame number with the current one, so those edges expire at the next update.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <memory>
#include <array>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace vl {

namespace {

// Sizes the per-feed arrays, which are indexed by the enum value; the feed functions turn Count
// away because it would index one past the end.
constexpr int kFeedCount = static_cast<int>(InputFeed::Count);
// One more than the highest code, so kMaxCode itself is a valid index.
constexpr int kKeyCount = KeyCode::kMaxCode + 1;
constexpr std::size_t kMaxTypedBytes = 4096;  // of text typed between two frames

// Frame-exact edges of one key or button, folded once per update.
struct Edge {
    bool held = false;
    // -1 matches no frame, because the counter starts at 0 and only goes up, so a fresh edge
    // reports neither a press nor a release.
    int downFrame = -1;
    int upFrame = -1;
};

// Levels per feed plus the union's transitions since the last update, so a press and release
// between two frames is still seen.
struct Levels {
    std::array<bool, kFeedCount> level{};
    int unionPresses = 0;

    [[nodiscard]] bool Any() const {
        return std::any_of(level.begin(), level.end(), [](bool b) { return b; });
    }
    // Counts a press only when the key goes from no feed down to one down. If Device holds a key
    // and Virtual presses it too, the count stays at 1, and both must let go before another press
    // counts.
    void Set(InputFeed feed, bool down) {
        const bool before = Any();
        level[static_cast<int>(feed)] = down;
        if (!before && Any()) ++unionPresses;
    }
};

// Turns a level and the presses counted since the last update into held state and edge frames. For
// a tap that begins and ends before frame 5, level is false and presses is 1: frame 5 sets held
// and downFrame 5, then frame 6 finds it held with no level and sets upFrame 6.
void Fold(Edge& edge, bool level, int presses, int frame) {
    const bool prev = edge.held;
    const bool tapped = presses > 0;
    if (!prev && (level || tapped)) {
        // A tap that was already over by now still holds for this one frame and releases next frame.
        edge.held = true;
        edge.downFrame = frame;
    } else if (prev && !level) {
        edge.held = false;
        edge.upFrame = frame;
    } else if (prev && level && tapped) {
        // For a key this means it was let go and pressed again between two updates: both edges
        // fall in this frame while held stays true.
        edge.upFrame = frame;
        edge.downFrame = frame;
    }
}

struct ButtonRuntime {
    std::string name;
    std::vector<int> keys;
    Levels levels;
    Edge edge;
};

struct AxisRuntime {
    AxisDefinition def;
    std::array<float, kFeedCount> level{};
    float smoothedKeys = 0.0f;
    float value = 0.0f;
    float raw = 0.0f;
};

// One finger, from its first feed until its end has been reported. The pending flags spread its
// phases over successive updates.
struct TouchRuntime {
    int id = 0;
    Vector2 position;
    Vector2 previous;
    bool beganPending = false;
    bool endPending = false;
    bool cancelled = false;
    bool reportedEnd = false;
};

struct State {
    std::array<Levels, kKeyCount> keyLevels{};
    std::array<Edge, kKeyCount> keys{};
    std::array<bool, kKeyCount> toggles{};
    // Held state of a code in toggle mode; the update reads it only while toggles is set for that
    // code.
    std::array<bool, kKeyCount> latched{};
    std::vector<ButtonRuntime> buttons;
    std::vector<AxisRuntime> axes;
    // For the members that come in pairs from here on, the accumulated or fed one gathers between
    // updates and its partner holds the finished value for the current frame.
    Vector2 mouseAccumulated;
    Vector2 mouseDelta;
    float wheelAccumulated = 0.0f;
    float wheel = 0.0f;
    std::string textAccumulated;
    std::string text;
    Vector2 pointerFed;
    Vector2 pointerPrevious;
    PointerState pointer;
    std::vector<TouchRuntime> touchFeeds;
    std::vector<Touch> touches;
    bool cursorLocked = false;
    int frame = 0;
    // Shared, so a hook that removes itself (or adds another) while it runs stays alive to the end.
    std::vector<std::pair<int, std::shared_ptr<const std::function<void()>>>> hooks;
    std::vector<int> hookIds;  // this update's hooks; kept to reuse its storage every frame
    int nextHook = 1;
    std::vector<std::string> warned;
};

// Built on first use, so the default tables can be defined during static initialisation, whatever
// order that runs in.
State& S() {
    static State state;
    return state;
}

bool ValidKey(int code) { return code >= 0 && code <= KeyCode::kMaxCode; }

// The remembered text joins kind and name, so an axis and a button with the same missing name get
// a message each. Reset empties the list, after which a message can appear again.
void WarnOnce(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + ":" + std::string(name);
    auto& warned = S().warned;
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
    warned.push_back(key);
    Log::Warn("Input: " + std::string(kind) + " '" + std::string(name) + "' is not defined");
}

AxisRuntime* FindAxisRuntime(std::string_view name) {
    for (auto& a : S().axes)
        if (a.def.name == name) return &a;
    return nullptr;
}

ButtonRuntime* FindButtonRuntime(std::string_view name) {
    for (auto& b : S().buttons)
        if (b.name == name) return &b;
    return nullptr;
}

// kNone is refused so that an axis key left unset contributes nothing.
bool KeyHeld(int code) { return ValidKey(code) && code != KeyCode::kNone && S().keys[code].held; }

void DefineDefaults() {
    auto keys = [](std::string name, int pos, int neg, int altPos, int altNeg) {
        AxisDefinition a;
        a.name = std::move(name);
        a.positiveKey = pos;
        a.negativeKey = neg;
        a.altPositiveKey = altPos;
        a.altNegativeKey = altNeg;
        return a;
    };
    Input::DefineAxis(keys("Horizontal", KeyCode::kD, KeyCode::kA, KeyCode::kRightArrow, KeyCode::kLeftArrow));
    Input::DefineAxis(keys("Vertical", KeyCode::kW, KeyCode::kS, KeyCode::kUpArrow, KeyCode::kDownArrow));
    AxisDefinition mouseX;
    mouseX.name = "Mouse X";
    mouseX.mouseAxis = 0;
    // The dead zone filters only values fed by name; the mouse delta in FoldAxis bypasses it.
    mouseX.deadZone = 0.0f;
    Input::DefineAxis(mouseX);
    AxisDefinition mouseY = mouseX;
    mouseY.name = "Mouse Y";
    mouseY.mouseAxis = 1;
    Input::DefineAxis(mouseY);
    // Has neither keys nor a mouse axis, so it moves only through FeedAxis or SetVirtualAxis.
    // Being in the table is what lets those calls land instead of warning.
    AxisDefinition wheelX;
    wheelX.name = "Horizontal1";
    Input::DefineAxis(wheelX);
    AxisDefinition wheelY;
    wheelY.name = "Vertical1";
    Input::DefineAxis(wheelY);
    Input::DefineButton("Fire1", {KeyCode::kMouse0, KeyCode::kLeftControl});
    Input::DefineButton("Fire2", {KeyCode::kMouse1, KeyCode::kLeftAlt});
    Input::DefineButton("Jump", {KeyCode::kSpace});
}

// Picks the stronger of the analog value and the key value by magnitude; on a tie the keys win.
// value uses the smoothed keys and raw the bare target, so in the first frame of a key press, with
// sensitivity 3 and a step of 0.02 s, value is 0.06 while raw is already 1.
void FoldAxis(AxisRuntime& a, float dt) {
    const AxisDefinition& d = a.def;
    float target = 0.0f;
    // Opposite keys held together cancel to 0, and the value then falls back at gravity speed as
    // if neither were held.
    if (KeyHeld(d.positiveKey) || KeyHeld(d.altPositiveKey)) target += 1.0f;
    if (KeyHeld(d.negativeKey) || KeyHeld(d.altNegativeKey)) target -= 1.0f;
    if (target != 0.0f) {
        // A negative product means the smoothed value is still on the other side. With a step of
        // 0.06 and target -1, snap takes 0.5 to 0 and then to -0.06; without snap it would only
        // come down to 0.44.
        if (d.snap && a.smoothedKeys * target < 0.0f) a.smoothedKeys = 0.0f;
        a.smoothedKeys = Mathf::MoveTowards(a.smoothedKeys, target, d.sensitivity * dt);
    } else {
        a.smoothedKeys = Mathf::MoveTowards(a.smoothedKeys, 0.0f, d.gravity * dt);
    }
    float analog = 0.0f;
    for (float v : a.level) {
        // v is a copy, so the stored level survives and a later change of deadZone applies to it.
        if (Mathf::Abs(v) < d.deadZone) v = 0.0f;
        if (Mathf::Abs(v) > Mathf::Abs(analog)) analog = v;
    }
    if (d.mouseAxis == 0 || d.mouseAxis == 1) {
        // Mouse movement is not clamped to 1: 30 pixels at the default scale of 0.1 give 3.
        const float mouse = (d.mouseAxis == 0 ? S().mouseDelta.x : S().mouseDelta.y) * d.mouseScale;
        if (Mathf::Abs(mouse) > Mathf::Abs(analog)) analog = mouse;
    }
    a.value = Mathf::Abs(analog) > Mathf::Abs(a.smoothedKeys) ? analog : a.smoothedKeys;
    a.raw = Mathf::Abs(analog) > Mathf::Abs(target) ? analog : target;
}

// Rebuilds the touch list, moving a finger on by at most one phase per update. One that begins and
// ends before frame 5 is Began in frame 5, Ended in frame 6 and gone in frame 7.
void FoldTouches() {
    State& s = S();
    std::erase_if(s.touchFeeds, [](const TouchRuntime& t) { return t.reportedEnd; });
    s.touches.clear();
    for (auto& t : s.touchFeeds) {
        Touch out;
        out.fingerId = t.id;
        out.position = t.position;
        if (t.beganPending) {
            // An ended touch still reports its Began frame first, then its end the next frame.
            out.phase = TouchPhase::Began;
            t.beganPending = false;
        } else if (t.endPending) {
            out.phase = t.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            out.deltaPosition = t.position - t.previous;
            t.reportedEnd = true;
        } else {
            out.deltaPosition = t.position - t.previous;
            out.phase = out.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        // Done in the Began frame too, so the next delta starts from the position just reported.
        t.previous = t.position;
        s.touches.push_back(out);
    }
}

}  // namespace

float Input::Axis(std::string_view name) {
    if (const AxisRuntime* a = FindAxisRuntime(name)) return a->value;
    WarnOnce("axis", name);
    return 0.0f;
}

float Input::AxisRaw(std::string_view name) {
    if (const AxisRuntime* a = FindAxisRuntime(name)) return a->raw;
    WarnOnce("axis", name);
    return 0.0f;
}

bool Input::Key(int code) { return ValidKey(code) && S().keys[code].held; }
bool Input::KeyDown(int code) { return ValidKey(code) && S().keys[code].downFrame == S().frame; }
bool Input::KeyUp(int code) { return ValidKey(code) && S().keys[code].upFrame == S().frame; }

bool Input::Button(std::string_view name) {
    if (const ButtonRuntime* b = FindButtonRuntime(name)) return b->edge.held;
    WarnOnce("button", name);
    return false;
}
bool Input::ButtonDown(std::string_view name) {
    if (const ButtonRuntime* b = FindButtonRuntime(name)) return b->edge.downFrame == S().frame;
    WarnOnce("button", name);
    return false;
}
bool Input::ButtonUp(std::string_view name) {
    if (const ButtonRuntime* b = FindButtonRuntime(name)) return b->edge.upFrame == S().frame;
    WarnOnce("button", name);
    return false;
}

// The range test comes before the addition, so other numbers cannot reach neighbouring key codes.
// The three buttons are taken to have consecutive codes from kMouse0.
bool Input::MouseButton(int button) { return button >= 0 && button <= 2 && Key(KeyCode::kMouse0 + button); }
bool Input::MouseButtonDown(int button) {
    return button >= 0 && button <= 2 && KeyDown(KeyCode::kMouse0 + button);
}
bool Input::MouseButtonUp(int button) { return button >= 0 && button <= 2 && KeyUp(KeyCode::kMouse0 + button); }

// These references point at live state whose contents change at the next update, so copy what must
// outlast the frame.
const PointerState& Input::Pointer() { return S().pointer; }
const std::vector<Touch>& Input::Touches() { return S().touches; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

void Input::SetCursorLocked(bool locked) { S().cursorLocked = locked; }
bool Input::CursorLocked() { return S().cursorLocked; }
bool Input::CursorVisible() { return !S().cursorLocked; }

void Input::SetVirtualAxis(std::string_view name, float value) { FeedAxis(name, value, InputFeed::Virtual); }
void Input::SetVirtualKey(int code, bool down) { FeedKey(code, down, InputFeed::Virtual); }
void Input::SetVirtualButton(std::string_view name, bool down) { FeedButton(name, down, InputFeed::Virtual); }

// Changes only the pending level; Key and KeyDown answer with it after the next update. Refusing
// kNone keeps that code from reading as held.
void Input::FeedKey(int code, bool down, InputFeed feed) {
    if (!ValidKey(code) || code == KeyCode::kNone || feed == InputFeed::Count) return;
    S().keyLevels[code].Set(feed, down);
}

void Input::FeedButton(std::string_view name, bool down, InputFeed feed) {
    if (feed == InputFeed::Count) return;
    if (ButtonRuntime* b = FindButtonRuntime(name)) b->levels.Set(feed, down);
    else WarnOnce("button", name);
}

void Input::FeedAxis(std::string_view name, float value, InputFeed feed) {
    if (feed == InputFeed::Count) return;
    // NaN and infinity centre the axis instead of being clamped to an end.
    if (!Mathf::IsFinite(value)) value = 0.0f;
    if (AxisRuntime* a = FindAxisRuntime(name)) a->level[static_cast<int>(feed)] = Mathf::Clamp(value, -1.0f, 1.0f);
    else WarnOnce("axis", name);
}

void Input::FeedMouseDelta(Vector2 pixels) {
    // One non-finite piece would spoil the whole sum for the frame, so it is dropped alone.
    if (Mathf::IsFinite(pixels.x) && Mathf::IsFinite(pixels.y)) S().mouseAccumulated += pixels;
}

void Input::FeedPointer(Vector2 position) { S().pointerFed = position; }

void Input::FeedWheel(float notches) {
    if (Mathf::IsFinite(notches)) S().wheelAccumulated = Mathf::Clamp(S().wheelAccumulated + notches, -100.0f, 100.0f);
}

float Input::Wheel() { return S().wheel; }

void Input::FeedText(std::string_view utf8) {
    // Whole pieces or none, so a character is never cut in two; the bound keeps a frame's text small
    // whatever a source pours in between two frames.
    std::string& text = S().textAccumulated;
    // With 4090 bytes waiting, a 10-byte piece is dropped whole, while a later 6-byte piece still
    // fits.
    if (text.size() + utf8.size() <= kMaxTypedBytes) text.append(utf8);
}

const std::string& Input::TypedText() { return S().text; }

// Updates the finger's live entry or starts one. Entries with a pending end are passed over, so an
// id reused at once gets a second entry, and one update can report the old touch's end and the new
// one's Began under the same fingerId.
void Input::FeedTouch(int fingerId, Vector2 position, TouchPhase phase) {
    auto& feeds = S().touchFeeds;
    auto it = std::find_if(feeds.begin(), feeds.end(),
                           [&](const TouchRuntime& t) { return t.id == fingerId && !t.endPending; });
    if (phase == TouchPhase::Began || it == feeds.end()) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            if (it == feeds.end()) return;  // an end for a finger we never saw
        } else {
            if (it != feeds.end()) feeds.erase(it);  // a second Began restarts the finger
            // Moved or Stationary for an unknown finger also lands here, so a touch whose Began
            // was missed still starts with one.
            TouchRuntime t;
            t.id = fingerId;
            t.position = position;
            t.previous = position;
            t.beganPending = true;
            feeds.push_back(t);
            return;
        }
    }
    // The finger is known here, so the iterator is valid. Several moves before an update collapse
    // into the latest position.
    it->position = position;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        it->endPending = true;
        it->cancelled = phase == TouchPhase::Cancelled;
    }
}

// Clears one feed's levels only, so a key another feed still holds stays held, and a latched
// toggle is not affected. Release edges appear when the next update folds the levels.
void Input::ReleaseAll(InputFeed feed) {
    if (feed == InputFeed::Count) return;
    const int f = static_cast<int>(feed);
    for (auto& k : S().keyLevels) k.level[f] = false;
    for (auto& b : S().buttons) b.levels.level[f] = false;
    for (auto& a : S().axes) a.level[f] = 0.0f;
}

void Input::SetToggle(int code, bool toggle) {
    if (!ValidKey(code) || code == KeyCode::kNone) return;
    State& s = S();
    // Setting the same mode again must leave the latch alone, or a repeated call would drop a
    // latched hold.
    if (s.toggles[code] == toggle) return;
    s.toggles[code] = toggle;
    s.latched[code] = false;
}

bool Input::IsToggle(int code) { return ValidKey(code) && S().toggles[code]; }

void Input::DefineAxis(AxisDefinition axis) {
    if (AxisRuntime* existing = FindAxisRuntime(axis.name)) {
        // Replaces the definition only; fed levels and the smoothed value carry over, so
        // redefining an axis in mid-hold does not restart it from 0.
        existing->def = std::move(axis);
        return;
    }
    AxisRuntime a;
    a.def = std::move(axis);
    S().axes.push_back(std::move(a));
}

void Input::DefineButton(std::string name, std::vector<int> keys) {
    if (ButtonRuntime* existing = FindButtonRuntime(name)) {
        existing->keys = std::move(keys);
        return;
    }
    ButtonRuntime b;
    b.name = std::move(name);
    b.keys = std::move(keys);
    S().buttons.push_back(std::move(b));
}

// The pointer holds until another axis is added or Reset runs, as both can move or destroy the
// entry.
const AxisDefinition* Input::FindAxis(std::string_view name) {
    const AxisRuntime* a = FindAxisRuntime(name);
    return a != nullptr ? &a->def : nullptr;
}

void Input::Install(Engine& engine) {
    // A second Update in the same frame would advance the counter and turn KeyDown false before
    // game code could read it.
    engine.AddPhaseHook(EnginePhase::Input, [] { Input::Update(Time::UnscaledDelta()); });
}

// What the poll hooks feed belongs to this frame, but queries made inside a hook still see the
// previous one, because the counter advances only after them.
void Input::Update(float unscaledDelta) {
    State& s = S();
    // Hooks may add or remove hooks; run over the ids as they were.
    s.hookIds.clear();
    for (const auto& h : s.hooks) s.hookIds.push_back(h.first);
    // Ids are looked up afresh because a hook may have changed the vector. One removed by an
    // earlier hook is skipped, and one added now first runs at the next update.
    for (std::size_t i = 0; i < s.hookIds.size(); ++i) {
        const int id = s.hookIds[i];
        auto it = std::find_if(s.hooks.begin(), s.hooks.end(), [id](const auto& h) { return h.first == id; });
        if (it != s.hooks.end()) {
            const std::shared_ptr<const std::function<void()>> hook = it->second;
            (*hook)();
        }
    }

    ++s.frame;
    // A negative, NaN or infinite step becomes 0: key smoothing stands still for this update,
    // while edges still advance.
    const float dt = Mathf::IsFinite(unscaledDelta) && unscaledDelta > 0.0f ? unscaledDelta : 0.0f;
    for (int code = 0; code < kKeyCount; ++code) {
        Levels& l = s.keyLevels[code];
        if (s.toggles[code]) {
            // Two presses between updates cancel out, so only an odd count flips the latch.
            if (l.unionPresses % 2 == 1) s.latched[code] = !s.latched[code];
            // The presses were already spent on the latch. Passed on, two that cancel out would
            // still show as a tap.
            Fold(s.keys[code], s.latched[code], 0, s.frame);
        } else {
            Fold(s.keys[code], l.Any(), l.unionPresses, s.frame);
        }
        l.unionPresses = 0;
    }
    for (auto& b : s.buttons) {
        bool level = b.levels.Any();
        int presses = b.levels.unionPresses;
        // b.edge still holds last frame's state inside this loop, so a second key pressed while
        // the button is held brings no new ButtonDown.
        for (int code : b.keys) {
            if (!ValidKey(code)) continue;
            if (s.keys[code].held) level = true;
            // A key tapped between frames holds for this frame; it counts as the button's tap too.
            if (s.keys[code].downFrame == s.frame && !b.edge.held) ++presses;
        }
        Fold(b.edge, level, presses, s.frame);
        b.levels.unionPresses = 0;
    }
    s.mouseDelta = s.mouseAccumulated;
    s.mouseAccumulated = Vector2::zero();
    s.wheel = s.wheelAccumulated;
    s.wheelAccumulated = 0.0f;
    // Swapping hands over the gathered text without a copy; last frame's text lands in the
    // accumulator and is cleared next.
    s.text.swap(s.textAccumulated);
    s.textAccumulated.clear();
    for (auto& a : s.axes) FoldAxis(a, dt);

    // Must come before pointerPrevious is overwritten. With no new position fed, the delta is
    // zero.
    s.pointer.delta = s.pointerFed - s.pointerPrevious;
    s.pointer.position = s.pointerFed;
    s.pointerPrevious = s.pointerFed;
    s.pointer.down = Key(KeyCode::kMouse0);
    s.pointer.pressed = KeyDown(KeyCode::kMouse0);
    s.pointer.released = KeyUp(KeyCode::kMouse0);
    FoldTouches();
}

int Input::AddPollHook(std::function<void()> hook) {
    const int id = S().nextHook++;
    S().hooks.emplace_back(id, std::make_shared<const std::function<void()>>(std::move(hook)));
    return id;
}

void Input::RemovePollHook(int id) {
    std::erase_if(S().hooks, [id](const auto& h) { return h.first == id; });
}

void Input::Reset() {
    State& s = S();
    const int nextHook = s.nextHook;
    // Drops the poll hooks too, so sources that poll have to register again.
    s = State{};
    s.nextHook = nextHook;  // ids stay unique so a stale owner cannot remove a newer hook
    DefineDefaults();
}

int Input::FrameCount() { return S().frame; }

namespace {
// The default tables exist before the first Reset.
[[maybe_unused]] const bool kDefaultsDefined = [] {
    DefineDefaults();
    return true;
}();
}  // namespace

}  // namespace vl
