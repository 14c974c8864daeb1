// The level editor's controller: a free-flying view over the grid, the palette of every piece kind,
// placing, selecting and changing pieces through the edit model, test play, saving and share codes.
// Mouse and keyboard, gamepad and touch all end in the same operations, which the buttons call too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flow/LevelEditorSession.h"
#include "flow/LevelEditorShapes.h"
#include "flow/LevelEditorTouch.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"

namespace vl {

class Camera;
class InputField;
class LevelEditorPreview;
class Text;

class LevelEditor : public Component {
    VL_COMPONENT(LevelEditor)
public:
    static constexpr const char* kTestFileName = ".editor-test.clv";  // hidden: never listed as a level
    static constexpr const char* kTestRunName = "EditorTest";          // the test run's best-time name

    Ref<Camera> view;
    Ref<LevelEditorPreview> preview;
    Ref<Text> statusText;  // the last message
    Ref<Text> infoText;    // armed kind, selection, snapping
    Ref<Text> bestTimeText;
    Ref<InputField> nameField;
    Ref<InputField> creatorField;
    std::vector<Ref<Text>> paletteLabels;  // one per palette entry, lit when armed

    float gridStep = 1.0f;          // m
    float faceReach = 0.6f;         // m within which a face snaps to another piece's
    float flySpeed = 12.0f;         // m/s at a height of 10 m; faster higher up
    float lookSpeed = 3.0f;         // degrees per axis unit (mouse) or per frame at full stick
    float zoomStep = 2.0f;          // m per wheel notch
    float freeRotateSpeed = 90.0f;  // degrees/s while rotating without snapping
    float panPerPixel = 0.02f;      // m per pixel at a height of 10 m
    float turnPerPixel = 0.25f;     // degrees per pixel of a one-finger drag
    bool snapping = true;           // grid, 15 degree steps and faces
    int scaleAxis = 0;              // 0 all, 1 x, 2 y, 3 z

    void OnStart() override;
    void OnFrame() override;

    // Palette and tools (buttons and keys).
    void SelectKind(int index);  // arms the kind for placing
    void SelectMode();           // disarms: clicks select
    void RotateStep();
    void RotateBack();
    void Grow();
    void Shrink();
    void NextScaleAxis();
    void ToggleSnap();
    void DuplicateSelected();
    void DeleteSelected();
    void Undo();
    void Redo();
    void RaiseCursor();
    void LowerCursor();
    void TestAtCursor();
    void TestAtStart();
    void Save();
    void CopyCode();
    void PasteCode();
    void NewLevel();
    void SetLevelName(const std::string& name);
    void SetCreatorName(const std::string& name);
    void Exit();

    // The same as a click or tap at a screen point (pixels, origin bottom left).
    void ClickAt(Vector2 screen);
    // Places the armed kind at a world point on the grid; the new piece's index or -1.
    int PlaceAt(const Vector3& cursor);
    void Select(int index);

    [[nodiscard]] LevelEditorSession& session() const { return LevelEditorSession::Current(); }
    [[nodiscard]] const std::string& status() const { return status_; }
    [[nodiscard]] const std::vector<std::string>& palette() const { return palette_; }

private:
    void Show(std::string message);
    void ApplyView();
    void UpdateTexts();
    void HandleKeys();
    void HandleFlight(float dt);
    void HandlePointer();
    void HandleTouch();
    void Nudge(const Vector3& step);
    void Rotate(float degrees);
    void ScaleBy(float steps);
    void StartDrag(int index, const Ray& ray);
    void Drag(const Ray& ray);
    void TestPlay(bool atCursor);
    [[nodiscard]] Ray PointerRay(Vector2 screen) const;
    [[nodiscard]] std::vector<level::Bounds3> PieceBounds() const;
    // Where the ray meets the grid plane, or the top of the first piece it meets before that.
    [[nodiscard]] std::optional<Vector3> CursorAt(const Ray& ray) const;
    [[nodiscard]] Vector3 Snapped(int index, level::Piece piece) const;
    [[nodiscard]] bool Selected() const;
    // True when nothing unsaved would be lost, or `action` was asked for twice in a row.
    bool ConfirmDiscard(const std::string& action);

    std::vector<std::string> palette_;
    std::string status_;
    LevelEditorTouch touch_;
    bool dragging_ = false;
    float dragHeight_ = 0.0f;
    Vector3 dragOffset_;
    bool rotating_ = false;
    std::string shownInfo_;
    std::string pendingDiscard_;  // the action that asked to discard unsaved changes
};

}  // namespace vl
