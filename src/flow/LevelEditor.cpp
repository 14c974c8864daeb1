/*
 * Runs the level editor: input becomes camera flight, selection and edits, and the outcome is
 * shown in the preview and the texts. The level, its history and the view state live in the
 * session, which a test run leaves and comes back to; the component itself keeps just passing
 * state such as an open drag. Keys call the same operations that are registered for the interface.
 * Within a frame, input comes first, then the camera pose, then the preview and the texts, so
 * these show the current state. Operations that replace the level or leave for the menu first pass
 * through ConfirmDiscard.
 */
#include "flow/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "flow/CustomLevelManager.h"
#include "flow/GhostTrack.h"
#include "flow/LevelEditorFile.h"
#include "flow/LevelEditorPreview.h"
#include "flow/LevelEditorSnap.h"
#include "flow/PieceKinds.h"
#include "flow/RunHud.h"
#include "flow/SceneList.h"
#include "flow/ShareCode.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Files.h"
#include "platform/store/Prefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace vl {

VL_FIELDS(LevelEditor, view, preview, statusText, infoText, bestTimeText, nameField, creatorField, gridStep,
          faceReach, flySpeed, lookSpeed, zoomStep, freeRotateSpeed, panPerPixel, turnPerPixel, snapping, scaleAxis)
VL_OPERATIONS(LevelEditor, SelectKind, SelectMode, RotateStep, RotateBack, Grow, Shrink, NextScaleAxis, ToggleSnap,
              DuplicateSelected, DeleteSelected, Undo, Redo, RaiseCursor, LowerCursor, TestAtCursor, TestAtStart,
              Save, CopyCode, PasteCode, NewLevel, SetLevelName, SetCreatorName, Exit)

namespace {

constexpr const char* kNewLevelName = "New level";
constexpr float kMaxPitch = 89.0f;       // degrees
constexpr float kReferenceHeight = 10.0f;  // m at which the speeds are as given
// A pinch ratio of 1.25 flies 0.25 * 12 = 3 m forward at the reference height or below.
constexpr float kPinchMetres = 12.0f;    // m flown per unit of pinch ratio
constexpr float kStickFrameRate = 60.0f; // the stick's look speed is per frame at this rate
constexpr float kMinScale = 0.25f;       // m
const Color kArmedLabel{1.0f, 0.85f, 0.3f};
const Color kPaletteLabel{1.0f, 1.0f, 1.0f};

bool Ctrl() { return Input::Key(KeyCode::kLeftControl) || Input::Key(KeyCode::kRightControl); }
bool Shift() { return Input::Key(KeyCode::kLeftShift) || Input::Key(KeyCode::kRightShift); }

float Held(int positive, int negative) {
    return (Input::Key(positive) ? 1.0f : 0.0f) - (Input::Key(negative) ? 1.0f : 0.0f);
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Test runs of one level must not be measured against, or raced by, those of another.
void ForgetTestBest() {
    // Both the best time and the ghost are found by kTestRunName, the name TestPlay gives to
    // whichever level is tested, so they have to go when another level is taken up.
    Prefs::DeleteKey(RunHud::BestTimeKey(LevelEditor::kTestRunName));
    const std::string ghost = GhostTrack::PathFor(LevelEditor::kTestRunName);
    if (Files::Exists(ghost)) Files::Remove(ghost);
}

bool HasSolid(const level::Document& doc) {
    return std::any_of(doc.pieces.begin(), doc.pieces.end(), [](const level::Piece& p) {
        // A piece whose kind is not in the table counts as no floor.
        const level::PieceKind* k = level::PieceKinds::Find(p.kind);
        return k != nullptr && k->role == level::PieceRole::Solid;
    });
}

bool HasStart(const level::Document& doc) {
    return std::any_of(doc.pieces.begin(), doc.pieces.end(), [](const level::Piece& p) {
        const level::PieceKind* k = level::PieceKinds::Find(p.kind);
        return k != nullptr && k->role == level::PieceRole::Start;
    });
}

level::Document EmptyLevel() {
    level::Document doc;
    doc.name = kNewLevelName;
    return doc;
}

}  // namespace

void LevelEditor::OnStart() {
    palette_ = level::PieceKinds::Names();
    LevelEditorSession& s = session();
    std::string path;
    const LevelEditorSession::Request request = s.TakeRequest(path);
    // The chosen level counts only before the session has started. After a test run it is the test
    // file, and opening that would replace the level being edited.
    if (request == LevelEditorSession::Request::None && !s.started && !CustomLevelManager::ChosenLevel().empty())
        path = CustomLevelManager::ChosenLevel();
    if (request == LevelEditorSession::Request::New || (!s.started && path.empty())) {
        s.Begin(EmptyLevel(), {});
        ForgetTestBest();
        s.message = "New level: pick a piece and click to place it.";
    } else if (!path.empty()) {
        LevelEditorFile::Opened opened = LevelEditorFile::Open(path);
        if (opened.ok) {
            s.Begin(std::move(opened.level), path);
            ForgetTestBest();
            s.message = opened.message.empty() ? "Opened " + Log::Quote(FileNameOf(path), 80) : opened.message;
        } else {
            // A file that fails to open leaves a running session and its level alone; an empty
            // level is begun only when there is none yet.
            if (!s.started) s.Begin(EmptyLevel(), {});
            s.message = opened.message;
        }
    } else if (s.testing) {
        s.message = s.bestTestTime > 0.0f ? "Back from the test run: best " + RunHud::FormatTime(s.bestTestTime)
                                          : "Back from the test run: no finish reached";
    }
    s.testing = false;
    Show(std::move(s.message));
    // The string was moved from just above, so it is cleared to give it a known state before a
    // later OnStart reads it.
    s.message.clear();
    if (nameField) nameField->SetTextWithoutNotify(s.model.level().name);
    if (creatorField) creatorField->SetTextWithoutNotify(s.model.level().creator);
    ApplyView();
    UpdateTexts();
}

void LevelEditor::OnFrame() {
    const float dt = Time::UnscaledDelta();
    // While a text field is being edited, letters and arrows belong to it and must not delete,
    // turn or fly. The pointer is still handled.
    if (!UiInput::Current().IsEditingText()) {
        HandleKeys();
        HandleFlight(dt);
    }
    if (Input::TouchCount() > 0)
        HandleTouch();
    else
        HandlePointer();
    ApplyView();
    if (preview) preview->Sync(session().model, session().view);
    UpdateTexts();
}

void LevelEditor::Show(std::string message) {
    // An empty message leaves the last status standing.
    if (message.empty()) return;
    Log::Info("Editor: " + message);
    status_ = std::move(message);
    if (statusText) statusText->text = status_;
}

void LevelEditor::ApplyView() {
    LevelEditorView& v = session().view;
    // This is also called in the middle of a frame, wherever a ray is cast after the pose has
    // changed, because rays are built from the view and not from the session.
    if (!view) return;
    view->transform().SetPosition(v.cameraPosition);
    view->transform().SetRotation(Quaternion::Euler(v.pitch, v.yaw, 0.0f));
}

void LevelEditor::UpdateTexts() {
    const LevelEditorSession& s = session();
    const LevelEditorView& v = s.view;
    std::string info;
    // Placing goes before selection, since a piece can stay selected while a kind is armed. The
    // number shown counts from one, the stored index from zero.
    if (v.placing && v.kind >= 0 && v.kind < static_cast<int>(palette_.size()))
        info = "Placing " + palette_[static_cast<std::size_t>(v.kind)];
    else if (const level::Piece* p = s.model.piece(v.selected))
        info = "Selected " + p->kind + " " + std::to_string(v.selected + 1) + " of " + std::to_string(s.model.pieceCount());
    else
        info = std::to_string(s.model.pieceCount()) + " pieces";
    static const char* const kAxes[] = {"all", "x", "y", "z"};
    info += std::string(" | snap ") + (snapping ? "on" : "off") + " | scale " + kAxes[std::clamp(scaleAxis, 0, 3)] +
            " | grid height " + std::to_string(static_cast<int>(std::lround(v.gridHeight)));
    // The label colours depend on the armed kind and on placing, both of which show in the info
    // text, so they too need refreshing only when it changes.
    if (info != shownInfo_) {
        shownInfo_ = info;
        if (infoText) infoText->text = info;
        for (std::size_t i = 0; i < paletteLabels.size(); ++i)
            if (paletteLabels[i])
                paletteLabels[i]->color = v.placing && static_cast<int>(i) == v.kind ? kArmedLabel : kPaletteLabel;
    }
    if (bestTimeText)
        bestTimeText->text = s.bestTestTime > 0.0f ? "Test best " + RunHud::FormatTime(s.bestTestTime) : "";
}

bool LevelEditor::Selected() const { return session().model.piece(session().view.selected) != nullptr; }

void LevelEditor::HandleKeys() {
    using namespace KeyCode;
    // The Ctrl block returns at its end, otherwise Ctrl+Z would undo a second time at the plain Z
    // below and Ctrl+C would also reach SelectMode.
    if (Ctrl()) {
        if (Input::KeyDown(kZ)) Shift() ? Redo() : Undo();
        if (Input::KeyDown(kY)) Redo();
        if (Input::KeyDown(kD)) DuplicateSelected();
        if (Input::KeyDown(kS)) Save();
        if (Input::KeyDown(kC)) CopyCode();
        if (Input::KeyDown(kV)) PasteCode();
        if (Input::KeyDown(kN)) NewLevel();
        return;
    }
    if (Input::KeyDown(kDelete) || Input::KeyDown(kBackspace)) DeleteSelected();
    if (Input::KeyDown(kZ)) Undo();  // the gamepad's Back
    if (Input::KeyDown(kG)) ToggleSnap();
    if (Input::KeyDown(kX)) NextScaleAxis();
    if (Input::KeyDown(kEquals)) Grow();
    if (Input::KeyDown(kMinus)) Shrink();
    if (Input::KeyDown(kF1 + 4)) TestAtCursor();
    if (Input::KeyDown(kF1 + 5)) TestAtStart();
    if (Input::KeyDown(kEscape) || Input::KeyDown(kC)) SelectMode();
    // An empty palette passes 0, which SelectKind refuses, and so avoids a modulo by zero.
    // Otherwise the last kind is followed by the first.
    if (Input::KeyDown(kF) || Input::KeyDown(kTab))
        SelectKind(palette_.empty() ? 0 : (session().view.kind + 1) % static_cast<int>(palette_.size()));
    // Out of placing mode this clicks the middle of the screen. A hit also starts a drag, which
    // HandlePointer ends in the same frame if no finger is down and the mouse button is up.
    if (Input::KeyDown(kSpace)) {
        if (session().view.placing) PlaceAt(session().view.cursor);
        else ClickAt({static_cast<float>(view ? view->pixelWidth() : 0) * 0.5f,
                      static_cast<float>(view ? view->pixelHeight() : 0) * 0.5f});
    }
    if (Input::KeyDown(kPageUp)) Selected() ? Nudge({0.0f, gridStep, 0.0f}) : RaiseCursor();
    if (Input::KeyDown(kPageDown)) Selected() ? Nudge({0.0f, -gridStep, 0.0f}) : LowerCursor();
    if (Selected()) {
        // Steps along the world axis nearest to where the view looks.
        const float yaw = std::round(session().view.yaw / 90.0f) * 90.0f * Mathf::Deg2Rad;
        // A yaw of 100 degrees rounds to 90, which gives forward (1, 0, 0) and right (0, 0, -1).
        // Rounding the sine and cosine removes the tiny remainders that would otherwise creep into
        // the piece's position.
        const Vector3 forward{std::round(std::sin(yaw)), 0.0f, std::round(std::cos(yaw))};
        const Vector3 right{forward.z, 0.0f, -forward.x};
        if (Input::KeyDown(kUpArrow)) Nudge(forward * gridStep);
        if (Input::KeyDown(kDownArrow)) Nudge(forward * -gridStep);
        if (Input::KeyDown(kRightArrow)) Nudge(right * gridStep);
        if (Input::KeyDown(kLeftArrow)) Nudge(right * -gridStep);
    }
    // R steps by 15 degrees with snapping on; without, holding it turns the piece freely.
    if (snapping) {
        if (Input::KeyDown(kR)) Shift() ? RotateBack() : RotateStep();
    } else if (Input::Key(kR) && Selected()) {
        // The gesture opens in the first frame of the hold, so the whole turn is one undo step.
        if (!rotating_) session().model.BeginGesture();
        rotating_ = true;
        Rotate((Shift() ? -1.0f : 1.0f) * freeRotateSpeed * Time::UnscaledDelta());
    }
    // This stands outside the branches above so that a turn begun with snapping off is still
    // closed on release if snapping was switched on meanwhile.
    if (rotating_ && !Input::Key(kR)) {
        rotating_ = false;
        session().model.EndGesture();
    }
}

void LevelEditor::HandleFlight(float dt) {
    LevelEditorView& v = session().view;
    float h = Input::AxisRaw("Horizontal");
    float f = Input::AxisRaw("Vertical");
    if (Selected()) {  // the arrows move the piece then
        // Takes the arrows' share out of the axis: the right arrow alone gives 1 - 1 = 0, while
        // the other inputs go on flying the camera.
        h -= Held(KeyCode::kRightArrow, KeyCode::kLeftArrow);
        f -= Held(KeyCode::kUpArrow, KeyCode::kDownArrow);
    }
    const Vector3 fromPosition = v.cameraPosition;
    const float fromYaw = v.yaw;
    const float fromPitch = v.pitch;
    const float up = Ctrl() ? 0.0f : Held(KeyCode::kE, KeyCode::kQ);
    // Speed grows with the distance from height zero, above or below: 25 m gives 2.5, and anything
    // within 10 m gives 1.
    const float heightFactor = std::max(1.0f, std::abs(v.cameraPosition.y) / kReferenceHeight);
    const float yaw = v.yaw * Mathf::Deg2Rad;
    // Pitch is left out, so flying forward while looking down keeps the height.
    const Vector3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const float speed = flySpeed * heightFactor * dt;
    v.cameraPosition = v.cameraPosition + (right * std::clamp(h, -1.0f, 1.0f) + forward * std::clamp(f, -1.0f, 1.0f)) * speed +
                       Vector3::up() * (up * speed);
    // The right button turns the view with the mouse; a still mouse leaves the axes to the stick.
    const bool mouseLook = Input::MouseButton(1);
    const bool stillPointer = Input::Pointer().delta.x == 0.0f && Input::Pointer().delta.y == 0.0f;
    // A mouse moving without the right button turns nothing, so aiming the cursor leaves the view
    // still.
    if (mouseLook || stillPointer) {
        // Mouse movement is already an amount per frame, but a stick reports a held position, so
        // it is scaled by time: at 30 frames a second the factor is 60 / 30 = 2, which keeps the
        // turning rate the same.
        const float scale = mouseLook ? lookSpeed : lookSpeed * kStickFrameRate * dt;
        v.yaw += Input::AxisRaw("Mouse X") * scale;
        v.pitch = std::clamp(v.pitch - Input::AxisRaw("Mouse Y") * scale, -kMaxPitch, kMaxPitch);
    }
    // Flown by the pad or the keys with the mouse at rest, the cursor (where A or Space places) is
    // where the middle of the view meets the grid: a pad has no pointer to aim with.
    const bool flown = v.cameraPosition != fromPosition || v.yaw != fromYaw || v.pitch != fromPitch;
    if (flown && stillPointer && !mouseLook && view) {
        // The view must have this frame's pose before the ray through its middle is cast.
        ApplyView();
        const Vector2 middle{static_cast<float>(view->pixelWidth()) * 0.5f, static_cast<float>(view->pixelHeight()) * 0.5f};
        if (const auto at = CursorAt(PointerRay(middle))) v.cursor = *at;
    }
    if (const float wheel = Input::Wheel(); wheel != 0.0f && view)
        v.cameraPosition = v.cameraPosition + view->transform().forward() * (wheel * zoomStep * heightFactor);
}

Ray LevelEditor::PointerRay(Vector2 screen) const {
    if (!view) return {};
    return view->ScreenPointToRay({screen.x, screen.y, 0.0f});
}

void LevelEditor::HandlePointer() {
    const PointerState& p = Input::Pointer();
    const Ray ray = PointerRay(p.position);
    LevelEditorView& v = session().view;
    // A running drag comes before the interface test, so a piece is not dropped when the pointer
    // crosses a panel; only releasing the button ends it.
    if (dragging_) {
        if (Input::MouseButton(0)) Drag(ray);
        else {
            dragging_ = false;
            session().model.EndGesture();
        }
        return;
    }
    if (UiInput::Current().IsPointerOverUi(kMousePointerId) || UiInput::Current().Covers(p.position)) return;
    // A resting mouse must not move the cursor, or it would undo at once what flight, RaiseCursor
    // or LowerCursor has set.
    if (p.delta.x != 0.0f || p.delta.y != 0.0f)
        if (const auto at = CursorAt(ray)) v.cursor = *at;
    if (Input::MouseButtonDown(0)) ClickAt(p.position);
}

void LevelEditor::HandleTouch() {
    std::vector<int> held;
    UiInput& ui = UiInput::Current();
    // Collects the fingers that belong to the interface, which the gesture tracker is told about.
    // In the frame a touch begins, lying over the interface is enough, even if no control owns it
    // yet.
    for (const Touch& t : Input::Touches())
        if (ui.Owner(t.fingerId) != nullptr || (t.phase == TouchPhase::Began && ui.Covers(t.position)))
            held.push_back(t.fingerId);
    const TouchGestureStep step = touch_.Update(Input::Touches(), held);
    LevelEditorView& v = session().view;
    const float heightFactor = std::max(1.0f, std::abs(v.cameraPosition.y) / kReferenceHeight);
    const float yaw = v.yaw * Mathf::Deg2Rad;
    const Vector3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    // The ground follows the fingers.
    v.cameraPosition = v.cameraPosition - (right * step.pan.x + forward * step.pan.y) * (panPerPixel * heightFactor);
    // A zoom of exactly 1 means no pinch.
    if (step.zoom != 1.0f && view)
        v.cameraPosition = v.cameraPosition + view->transform().forward() * ((step.zoom - 1.0f) * kPinchMetres * heightFactor);
    v.yaw += step.turn.x * turnPerPixel;
    v.pitch = std::clamp(v.pitch - step.turn.y * turnPerPixel, -kMaxPitch, kMaxPitch);
    if (step.tap) {
        // The tap is aimed through the pose that this frame's pan, zoom and turn have produced.
        ApplyView();
        ClickAt(*step.tap);
        if (dragging_) {  // a tap selects; it does not drag
            dragging_ = false;
            session().model.EndGesture();
        }
    }
}

void LevelEditor::ClickAt(Vector2 screen) {
    LevelEditorSession& s = session();
    const Ray ray = PointerRay(screen);
    if (s.view.placing) {
        if (const auto at = CursorAt(ray)) PlaceAt(*at);
        return;
    }
    const auto hit = level::Pick(ray, PieceBounds());
    // A click that hits nothing clears the selection.
    Select(hit ? hit->index : -1);
    if (hit) StartDrag(hit->index, ray);
}

std::vector<level::Bounds3> LevelEditor::PieceBounds() const {
    const LevelEditModel& model = session().model;
    std::vector<level::Bounds3> boxes;
    boxes.reserve(static_cast<std::size_t>(model.pieceCount()));
    for (int i = 0; i < model.pieceCount(); ++i) boxes.push_back(level::BoundsOf(level::BoxOf(*model.piece(i))));
    return boxes;
}

std::optional<Vector3> LevelEditor::CursorAt(const Ray& ray) const {
    // The plane may be missed, for instance when looking at the sky, and a piece can still supply
    // the cursor then.
    std::optional<Vector3> at = level::OnPlane(ray, session().view.gridHeight);
    const std::vector<level::Bounds3> boxes = PieceBounds();
    // A piece in the way: the cursor goes on top of it, so new pieces stack.
    if (const auto hit = level::Pick(ray, boxes); hit && (!at || hit->distance <= Vector3::Distance(ray.origin, *at))) {
        // With the grid plane 12 m along the ray and a piece 8 m along it, x and z come from the
        // point at 8 m and the height from the top of that piece's bounds.
        at = ray.GetPoint(hit->distance);
        at->y = boxes[static_cast<std::size_t>(hit->index)].max.y;
    }
    if (!at) return std::nullopt;
    // Height is not snapped, as that could lift the cursor off the surface it was just put on.
    if (snapping) {
        at->x = level::SnapTo(at->x, gridStep);
        at->z = level::SnapTo(at->z, gridStep);
    }
    return at;
}

int LevelEditor::PlaceAt(const Vector3& cursor) {
    LevelEditorSession& s = session();
    if (s.view.kind < 0 || s.view.kind >= static_cast<int>(palette_.size())) return -1;
    s.view.cursor = cursor;
    level::Piece piece = level::NewPiece(palette_[static_cast<std::size_t>(s.view.kind)], cursor);
    // The piece is not in the model yet, so -1 leaves no existing piece out of the face snapping.
    if (snapping) piece.position = Snapped(-1, piece);
    const int index = s.model.Place(std::move(piece));
    s.view.selected = index;
    Show("Placed " + palette_[static_cast<std::size_t>(s.view.kind)]);
    return index;
}

void LevelEditor::Select(int index) {
    session().view.selected = session().model.piece(index) != nullptr ? index : -1;
}

Vector3 LevelEditor::Snapped(int index, level::Piece piece) const {
    const LevelEditModel& model = session().model;
    // Snapping takes two stages: first x and z go to the grid, then the box gathered here is
    // compared with the other pieces and shifted by the face offset.
    level::PieceBox box = level::BoxOf(piece);
    // Grid: a box's corner on a grid line, a fixed piece's foot on a grid point.
    Vector3 to = piece.position;
    for (const int axis : {0, 2}) {
        // For an unrotated box 3 m wide at 2.2 on a 1 m grid, half is 1.5 and the low edge 0.7
        // goes to 1, so the centre becomes 2.5 and the edges lie at 1 and 4.
        const float half = level::KindIsScaled(piece.kind) ? box.size[axis] * 0.5f : 0.0f;
        to[axis] = level::SnapTo(piece.position[axis] - half, gridStep) + half;
    }
    // The box has to follow the grid move, because the face offset is measured from where the
    // piece now stands.
    box.centre = box.centre + (to - piece.position);
    std::vector<level::Bounds3> others;
    for (int i = 0; i < model.pieceCount(); ++i)
        if (i != index) others.push_back(level::BoundsOf(level::BoxOf(*model.piece(i))));
    // The piece itself was left out of the others, as it would otherwise snap to its own former
    // place.
    return to + level::FaceSnapOffset(level::BoundsOf(box), others, faceReach);
}

void LevelEditor::StartDrag(int index, const Ray& ray) {
    const level::Piece* p = session().model.piece(index);
    // The index must name a piece, since p is used unchecked; ClickAt passes one that Pick has
    // just returned.
    const auto hit = level::OnPlane(ray, p->position.y);
    if (!hit) return;
    dragging_ = true;
    dragHeight_ = p->position.y;
    // Keeps the grabbed point under the pointer: a piece at x 5 grabbed at 5.5 has offset -0.5, so
    // a pointer at 8.5 puts it at 8 and there is no jump at the start.
    dragOffset_ = p->position - *hit;
    session().model.BeginGesture();
}

void LevelEditor::Drag(const Ray& ray) {
    LevelEditorSession& s = session();
    const level::Piece* p = s.model.piece(s.view.selected);
    const auto hit = level::OnPlane(ray, dragHeight_);
    // A ray that misses the plane leaves the piece where it was, and the drag goes on.
    if (p == nullptr || !hit) return;
    level::Piece moved = *p;
    moved.position = *hit + dragOffset_;
    // Each frame starts again from the height at which the drag began, so face snapping in one
    // frame does not add up in the next.
    moved.position.y = dragHeight_;
    if (snapping) moved.position = Snapped(s.view.selected, moved);
    s.model.Move(s.view.selected, moved.position);
}

void LevelEditor::Nudge(const Vector3& step) {
    LevelEditorSession& s = session();
    // The step is added as it is, without snapping, so a piece off the grid keeps its offset from
    // it.
    if (const level::Piece* p = s.model.piece(s.view.selected)) s.model.Move(s.view.selected, p->position + step);
}

void LevelEditor::Rotate(float degrees) {
    LevelEditorSession& s = session();
    const level::Piece* p = s.model.piece(s.view.selected);
    if (p == nullptr) return;
    Vector3 r = p->rotation;
    r.y += degrees;
    // With snapping on, all three angles go through SnapAngles, not just the one turned here.
    s.model.Rotate(s.view.selected, snapping ? level::SnapAngles(r) : r);
}

void LevelEditor::ScaleBy(float steps) {
    LevelEditorSession& s = session();
    const level::Piece* p = s.model.piece(s.view.selected);
    if (p == nullptr) return;
    // Kinds of fixed size are refused with a message and no undo step.
    if (!level::KindIsScaled(p->kind)) {
        Show("A " + p->kind + " keeps the size it has in play.");
        return;
    }
    // Axis 0 changes all three sides, 1 to 3 only x, y or z. With a grid step of 0.5, shrinking a
    // side of 0.5 gives 0, which is raised to 0.25 so the piece never vanishes.
    Vector3 scale = p->scale;
    for (int axis = 0; axis < 3; ++axis)
        if (scaleAxis == 0 || scaleAxis == axis + 1)
            scale[axis] = std::clamp(scale[axis] + steps * gridStep, kMinScale, level::kMaxSize);
    s.model.Scale(s.view.selected, scale);
}

void LevelEditor::SelectKind(int index) {
    if (index < 0 || index >= static_cast<int>(palette_.size())) return;
    // The selection is left alone, so it is there again when placing ends.
    session().view.kind = index;
    session().view.placing = true;
}

void LevelEditor::SelectMode() {
    LevelEditorView& v = session().view;
    // Works in two presses: the first ends placing and keeps the selection, the next one clears
    // it.
    if (!v.placing) v.selected = -1;
    v.placing = false;
}

void LevelEditor::RotateStep() { Rotate(level::kAngleStep); }
void LevelEditor::RotateBack() { Rotate(-level::kAngleStep); }
void LevelEditor::Grow() { ScaleBy(1.0f); }
void LevelEditor::Shrink() { ScaleBy(-1.0f); }
// Runs 0, 1, 2, 3 and back to 0; the clamp brings a value set outside that range into it first.
void LevelEditor::NextScaleAxis() { scaleAxis = (std::clamp(scaleAxis, 0, 3) + 1) % 4; }

void LevelEditor::ToggleSnap() {
    snapping = !snapping;
    Show(snapping ? "Snapping on: grid, faces and 15 degree turns" : "Snapping off: free placing and turning");
}

void LevelEditor::DuplicateSelected() {
    LevelEditorSession& s = session();
    const level::Piece* p = s.model.piece(s.view.selected);
    if (p == nullptr) return;
    // Beside the original, so the copy can be seen and grabbed.
    const float step = std::max(gridStep, std::ceil(level::BoundsOf(level::BoxOf(*p)).size().x / gridStep) * gridStep);
    // The distance is the width of the bounds rounded up to whole grid steps: 3.2 m on a 1 m grid
    // gives 4. One step is the least, so even a box without width gets a visible copy. The copy
    // becomes the selection, ready to be moved.
    s.view.selected = s.model.Duplicate(s.view.selected, {step, 0.0f, 0.0f});
}

void LevelEditor::DeleteSelected() {
    LevelEditorSession& s = session();
    if (s.model.Delete(s.view.selected)) s.view.selected = -1;
}

void LevelEditor::Undo() {
    LevelEditorSession& s = session();
    if (!s.model.Undo()) Show("Nothing to undo");
    // Undoing a placement can leave the selected index past the end of the list.
    if (s.model.piece(s.view.selected) == nullptr) s.view.selected = -1;
    // The step may have been a change of name or creator, so both fields are filled again.
    if (nameField) nameField->SetTextWithoutNotify(s.model.level().name);
    if (creatorField) creatorField->SetTextWithoutNotify(s.model.level().creator);
}

void LevelEditor::Redo() {
    LevelEditorSession& s = session();
    if (!s.model.Redo()) Show("Nothing to redo");
    if (s.model.piece(s.view.selected) == nullptr) s.view.selected = -1;
    if (nameField) nameField->SetTextWithoutNotify(s.model.level().name);
    if (creatorField) creatorField->SetTextWithoutNotify(s.model.level().creator);
}

void LevelEditor::RaiseCursor() {
    session().view.gridHeight += gridStep;
    // The cursor follows at once, because a resting pointer would not refresh it.
    session().view.cursor.y = session().view.gridHeight;
}

void LevelEditor::LowerCursor() {
    session().view.gridHeight -= gridStep;
    session().view.cursor.y = session().view.gridHeight;
}
void LevelEditor::TestAtCursor() { TestPlay(true); }
void LevelEditor::TestAtStart() { TestPlay(false); }

void LevelEditor::TestPlay(bool atCursor) {
    LevelEditorSession& s = session();
    // Works on a copy, so the extra Start and the test name never reach the edited level or its
    // history.
    level::Document doc = s.model.level();
    if (!HasSolid(doc)) {
        Show("Place a floor first: there is nothing to stand on.");
        return;
    }
    // The Start at the cursor goes in ahead of all other pieces; one that the level already has
    // stays in the list.
    if (atCursor) doc.pieces.insert(doc.pieces.begin(), level::NewPiece("Start", s.view.cursor));
    else if (!HasStart(doc)) {
        Show("Place a Start first, or test from the cursor.");
        return;
    }
    doc.name = kTestRunName;
    const std::string path = DataFolder::Join(kTestFileName);
    // The file is written before any state changes, so a failed write leaves the editor as it was.
    if (!LevelEditorFile::Save(doc, path)) {
        Show("Cannot write the test level into the data folder.");
        return;
    }
    // Must be set before the scene changes, as OnStart reads it on return to tell a test run from
    // a fresh opening.
    s.testing = true;
    CustomLevelManager::SetChosenLevel(path);
    SceneManager::Load(scenes::kCustomLevelPlay.name);
}

void LevelEditor::Save() {
    LevelEditorSession& s = session();
    const level::Document& doc = s.model.level();
    // Only a file in the editor's own folder is written over. A level opened from elsewhere is
    // saved under a new path made from its name, and an empty path means none was free.
    const std::string path = LevelEditorFile::InFolder(s.path) ? s.path : LevelEditorFile::NewPath(doc.name);
    if (path.empty()) {
        Show("Cannot save: too many levels of that name. Rename it first.");
        return;
    }
    if (!LevelEditorFile::Save(doc, path)) {
        Show("Cannot save " + Log::Quote(FileNameOf(path), 80) + ": the editor's folder cannot be written.");
        return;
    }
    // Path and saved text change only after a successful write, so a failed save does not pass for
    // a saved level.
    s.path = path;
    s.savedText = s.model.Text();
    Show("Saved " + Log::Quote(FileNameOf(path), 80));
}

void LevelEditor::CopyCode() {
    const std::string code = ShareCode::Encode(session().model.level());
    if (code.empty()) {
        Show("This level is too large for a level code.");
        return;
    }
    if (!Clipboard::SetText(code)) {
        Show("Cannot copy to the clipboard.");
        return;
    }
    Show("Level code copied (" + std::to_string(code.size()) + " characters)");
}

void LevelEditor::PasteCode() {
    const auto text = Clipboard::GetText();
    if (!text) {
        Show("The clipboard holds no level code.");
        return;
    }
    ShareCode::Result pasted = ShareCode::Decode(*text);
    if (!pasted.ok) {
        Show(pasted.message);
        return;
    }
    // The code is decoded before this question, so an unreadable clipboard never asks anyone to
    // give up their changes.
    if (!ConfirmDiscard("Paste code")) return;
    LevelEditorSession& s = session();
    // Copied now, because the level is moved into the session before the message is put together.
    const std::string name = pasted.level.name;
    const std::string dropped = LevelEditorFile::KeepKnownPieces(pasted.level, "the code");
    // The empty path makes the next Save create a new file and leave the one opened earlier
    // untouched.
    s.Begin(std::move(pasted.level), {});
    ForgetTestBest();
    if (nameField) nameField->SetTextWithoutNotify(s.model.level().name);
    if (creatorField) creatorField->SetTextWithoutNotify(s.model.level().creator);
    Show(dropped.empty() ? "Pasted " + Log::Quote(name, 80) + ": save it to keep it" : dropped);
}

bool LevelEditor::ConfirmDiscard(const std::string& action) {
    // With unsaved changes, an action goes through only when asked for twice. Asking for "New" and
    // then "Menu" warns again, since the pending action must match.
    if (!session().unsaved() || pendingDiscard_ == action) {
        pendingDiscard_.clear();
        return true;
    }
    pendingDiscard_ = action;
    Show("Unsaved changes: " + action + " again to discard them, or Save first.");
    return false;
}

void LevelEditor::NewLevel() {
    if (!ConfirmDiscard("New")) return;
    session().Begin(EmptyLevel(), {});
    ForgetTestBest();
    if (nameField) nameField->SetTextWithoutNotify(kNewLevelName);
    if (creatorField) creatorField->SetTextWithoutNotify("");
    Show("New level");
}

void LevelEditor::SetLevelName(const std::string& name) {
    session().model.SetName(name);
    // Writes back what the model kept: "A#1" typed into the field comes back as "A1".
    if (nameField) nameField->SetTextWithoutNotify(session().model.level().name);
}

void LevelEditor::SetCreatorName(const std::string& name) {
    session().model.SetCreator(name);
    if (creatorField) creatorField->SetTextWithoutNotify(session().model.level().creator);
}

void LevelEditor::Exit() {
    // The load is reached only once nothing is unsaved or the same request has been repeated.
    if (ConfirmDiscard("Menu")) SceneManager::Load(scenes::kMainMenu.buildIndex);
}

}  // namespace vl
